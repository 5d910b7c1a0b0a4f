#pragma once

#include "json.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// A floor area's figures in a report.
class AreaStat {
 public:
  struct Fields {
    QString area;
    qint64 bills = 0;
    qint64 revenue = 0;
  };

  static constexpr std::string_view recordName = "AreaStat";
  static constexpr auto recordFields() {
    return std::tuple{field("area", &Fields::area), field("bills", &Fields::bills),
                      field("revenue", &Fields::revenue)};
  }

  AreaStat() = default;
  explicit AreaStat(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid AreaStat.
  static AreaStat fromJson(const Json &json);

  const QString &area() const { return m_fields.area; }
  qint64 bills() const { return m_fields.bills; }
  qint64 revenue() const { return m_fields.revenue; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
