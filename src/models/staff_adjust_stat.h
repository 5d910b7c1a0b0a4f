/*
 * Holds one person's report figures in a single aggregate, filled by fromJson or the explicit
 * constructor and read through const accessors. recordFields() names the members again, and
 * value_record.h builds equality, hashing and the text form from that list.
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

// One person's adjustments in a report.
class StaffAdjustStat {
 public:
  // fromJson fills this by position, and the four figures share one type, so reordering them here
  // alone still compiles but exchanges their values.
  struct Fields {
    QString name;
    qint64 discounts = 0;
    qint64 comps = 0;
    qint64 writeoffs = 0;
    qint64 tips = 0;
  };

  static constexpr std::string_view recordName = "StaffAdjustStat";
  static constexpr auto recordFields() {
    return std::tuple{field("name", &Fields::name), field("discounts", &Fields::discounts),
                      field("comps", &Fields::comps), field("writeoffs", &Fields::writeoffs),
                      field("tips", &Fields::tips)};
  }

  StaffAdjustStat() = default;
  explicit StaffAdjustStat(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid StaffAdjustStat.
  static StaffAdjustStat fromJson(const Json &json);

  const QString &name() const { return m_fields.name; }
  qint64 discounts() const { return m_fields.discounts; }
  qint64 comps() const { return m_fields.comps; }
  qint64 writeoffs() const { return m_fields.writeoffs; }
  qint64 tips() const { return m_fields.tips; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
