/*
 * Holds one waiter's report figures as a value: the fields are set together at construction and
 * read through const accessors, with no setter for a single one.
 */
#pragma once

#include "json.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// A waiter's figures in a report.
class WaiterStat {
 public:
  struct Fields {
    QString name;
    qint64 items = 0;
    qint64 revenue = 0;
  };

  static constexpr std::string_view recordName = "WaiterStat";
  // Pairs each key with its member. fromJson() spells the same keys itself, so a renamed or added
  // field has to change in both.
  static constexpr auto recordFields() {
    return std::tuple{field("name", &Fields::name), field("items", &Fields::items),
                      field("revenue", &Fields::revenue)};
  }

  WaiterStat() = default;
  explicit WaiterStat(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid WaiterStat.
  static WaiterStat fromJson(const Json &json);

  const QString &name() const { return m_fields.name; }
  qint64 items() const { return m_fields.items; }
  qint64 revenue() const { return m_fields.revenue; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
