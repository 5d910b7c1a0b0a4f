#pragma once

#include "models/daily_report.h"
#include "models/json.h"

#include <QDate>
#include <QList>

#include <optional>

// The revenue of one calendar day.
struct DailyRevenuePoint {
  QDate date;
  qint64 revenue = 0;
  friend bool operator==(const DailyRevenuePoint &, const DailyRevenuePoint &) = default;
};

// A period's report as the Reports tab shows it: its days, its figures and one revenue row
// per day that had any, in date order.
class ReportSummary {
 public:
  ReportSummary() = default;
  ReportSummary(std::optional<QDate> from, std::optional<QDate> to, DailyReport report,
                QList<DailyRevenuePoint> days)
      : m_from(from), m_to(to), m_report(std::move(report)), m_days(std::move(days)) {}

  const std::optional<QDate> &from() const { return m_from; }
  const std::optional<QDate> &to() const { return m_to; }
  const DailyReport &report() const { return m_report; }
  const QList<DailyRevenuePoint> &days() const { return m_days; }

 private:
  std::optional<QDate> m_from;
  std::optional<QDate> m_to;
  DailyReport m_report;
  QList<DailyRevenuePoint> m_days;
};

// Reads an answer of GET /reports/summary; the requested days stand in for a missing "from"
// or "to". Throws ModelReadError for a value of the wrong type.
ReportSummary parseReportSummary(const Json &json, const QDate &from, const QDate &to);
