#pragma once

#include "table_service_access.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QUrlQuery>

#include <optional>

// The days a report covers, both included; `until`, when valid, also cuts off everything
// after that instant (the previous period compared with a day still running).
struct ReportPeriod {
  QDate from;
  QDate to;
  QDateTime until;

  bool holds(const QDateTime &time) const {
    if (!time.isValid()) return false;
    const QDate day = time.toLocalTime().date();
    return day >= from && day <= to && (!until.isValid() || time <= until);
  }
};

// The report of the branches over the period, computed from the tenant's bills, payments,
// adjustments, cancellations and receivables. "days" holds one row per day of the period.
Json reportFigures(const Caller &caller, const QStringList &branchIds, const ReportPeriod &period);

// Who a report without "branch_id" covers: the branches the caller works at, or the whole
// company, refused to those who do not reach every branch.
enum class ReportScope { ReachedBranches, WholeCompany };

// The branches of a report query ("branch_id", else the scope); a refusal when the caller may
// not see them.
std::optional<HttpReply> reportBranches(const Caller &caller, const QUrlQuery &query,
                                        ReportScope scope, QStringList *branchIds);
