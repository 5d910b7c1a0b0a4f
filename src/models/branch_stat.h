/*
 * Holds one branch's name, bill count and revenue for a report, set once and then read.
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

// A branch's figures in a report.
class BranchStat {
 public:
  // fromJson fills this by position; bills and revenue share a type, so swapping them would go
  // unnoticed by the compiler.
  struct Fields {
    // Empty in a default-made value, whereas fromJson puts missingName() in as its fallback.
    QString name;
    qint64 bills = 0;
    qint64 revenue = 0;
  };

  static constexpr std::string_view recordName = "BranchStat";
  static constexpr auto recordFields() {
    return std::tuple{field("name", &Fields::name), field("bills", &Fields::bills),
                      field("revenue", &Fields::revenue)};
  }

  BranchStat() = default;
  explicit BranchStat(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid BranchStat.
  static BranchStat fromJson(const Json &json);

  const QString &name() const { return m_fields.name; }
  qint64 bills() const { return m_fields.bills; }
  qint64 revenue() const { return m_fields.revenue; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
