/*
 * Holds the figures of a comparison period together with the two days that bound it. Parsing
 * yields an optional, so a value from fromJsonIfComplete has both days, while one made directly
 * from Fields is not checked. Figures are stored as received and none is worked out from another.
 */
#pragma once

#include "date_time.h"
#include "json.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// The figures of the period a report is compared with; its days are local midnights.
class ComparePoint {
 public:
  // Filled by position in fromJsonIfComplete. Five integers follow one another, so a changed order
  // there would compile and mix up the figures.
  struct Fields {
    DateTime from;
    DateTime to;
    qint64 revenue = 0;
    qint64 netRevenue = 0;
    qint64 closedBills = 0;
    // Taken from the wire as it is, not divided out of revenue and closedBills; the two need not
    // agree.
    qint64 averageBill = 0;
    qint64 guests = 0;
    // Kept as plain text, unlike from and to, and may be absent without making the period
    // incomplete.
    std::optional<QString> until;
  };

  static constexpr std::string_view recordName = "ComparePoint";
  static constexpr auto recordFields() {
    return std::tuple{field("from", &Fields::from),
                      field("to", &Fields::to),
                      field("revenue", &Fields::revenue),
                      field("netRevenue", &Fields::netRevenue),
                      field("closedBills", &Fields::closedBills),
                      field("averageBill", &Fields::averageBill),
                      field("guests", &Fields::guests),
                      field("until", &Fields::until)};
  }

  // Leaves both days default-made, so such a value does not carry the guarantee that parsing
  // gives.
  ComparePoint() = default;
  explicit ComparePoint(Fields fields) : m_fields(std::move(fields)) {}

  const DateTime &from() const { return m_fields.from; }
  const DateTime &to() const { return m_fields.to; }
  qint64 revenue() const { return m_fields.revenue; }
  qint64 netRevenue() const { return m_fields.netRevenue; }
  qint64 closedBills() const { return m_fields.closedBills; }
  qint64 averageBill() const { return m_fields.averageBill; }
  qint64 guests() const { return m_fields.guests; }
  const std::optional<QString> &until() const { return m_fields.until; }

  // None when "from" or "to" is no report day; the figures are then not read.
  static std::optional<ComparePoint> fromJsonIfComplete(const Json &json);

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
