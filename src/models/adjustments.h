/*
 * Groups a report's totals with their breakdowns by reason and by staff into one value, read in a
 * single call and then offered through getters. The figures are stored as they were read; nothing
 * here adds them up or checks them against each other.
 */
#pragma once

#include "json.h"
#include "reason_stat.h"
#include "staff_adjust_stat.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// A report's adjustment figures, read from keys of the report object itself.
class Adjustments {
 public:
  // fromJson() fills this by position, so moving a member here means moving its line there too. A
  // default-made object has zero in each figure and two empty lists.
  struct Fields {
    qint64 grossSales = 0;
    qint64 discounts = 0;
    qint64 comps = 0;
    qint64 writeoffs = 0;
    qint64 serviceCharges = 0;
    qint64 netRevenue = 0;
    qint64 tips = 0;
    QList<ReasonStat> byReason;
    QList<StaffAdjustStat> byStaff;
  };

  static constexpr std::string_view recordName = "Adjustments";
  // These names differ from the JSON keys: "byReason" is read from "adjustments_by_reason", and
  // "byStaff" from "adjustments_by_staff".
  static constexpr auto recordFields() {
    return std::tuple{field("grossSales", &Fields::grossSales),
                      field("discounts", &Fields::discounts),
                      field("comps", &Fields::comps),
                      field("writeoffs", &Fields::writeoffs),
                      field("serviceCharges", &Fields::serviceCharges),
                      field("netRevenue", &Fields::netRevenue),
                      field("tips", &Fields::tips),
                      field("byReason", &Fields::byReason),
                      field("byStaff", &Fields::byStaff)};
  }

  Adjustments() = default;
  explicit Adjustments(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid Adjustments.
  static Adjustments fromJson(const Json &json);

  qint64 grossSales() const { return m_fields.grossSales; }
  qint64 discounts() const { return m_fields.discounts; }
  qint64 comps() const { return m_fields.comps; }
  qint64 writeoffs() const { return m_fields.writeoffs; }
  qint64 serviceCharges() const { return m_fields.serviceCharges; }
  qint64 netRevenue() const { return m_fields.netRevenue; }
  qint64 tips() const { return m_fields.tips; }
  // Returns a reference into this object, so it must not be kept longer than the object.
  const QList<ReasonStat> &byReason() const { return m_fields.byReason; }
  const QList<StaffAdjustStat> &byStaff() const { return m_fields.byStaff; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
