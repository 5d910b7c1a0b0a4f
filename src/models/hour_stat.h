#pragma once

#include "json.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// The figures of one hour of one weekday in a report.
class HourStat {
 public:
  struct Fields {
    qint64 weekday = 0;
    qint64 hour = 0;
    qint64 revenue = 0;
    qint64 bills = 0;
  };

  static constexpr std::string_view recordName = "HourStat";
  static constexpr auto recordFields() {
    return std::tuple{field("weekday", &Fields::weekday), field("hour", &Fields::hour),
                      field("revenue", &Fields::revenue), field("bills", &Fields::bills)};
  }

  HourStat() = default;
  explicit HourStat(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid HourStat.
  static HourStat fromJson(const Json &json);

  qint64 weekday() const { return m_fields.weekday; }
  qint64 hour() const { return m_fields.hour; }
  qint64 revenue() const { return m_fields.revenue; }
  qint64 bills() const { return m_fields.bills; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
