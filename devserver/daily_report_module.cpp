/*
 * Answers the daily report route by resolving the caller, checking the "reports" permission,
 * choosing the branches and the day, and passing them to the shared report figures; the first
 * refusal ends the request.
 */
#include "daily_report_module.h"

#include "report_figures.h"

void DailyReportModule::addRoutes(RouteTable &routes) {
  routes.add("GET", QStringLiteral("/reports/daily"), RouteTable::Access::SignedIn,
             [this](const RouteContext &c) { return daily(c); });
}

HttpReply DailyReportModule::daily(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("reports")}))
    return *refusal;
  const QUrlQuery &query = context.request.query;
  QStringList branchIds;
  if (auto refusal = reportBranches(caller, query, ReportScope::ReachedBranches, &branchIds))
    return *refusal;
  QDate day = QDate::currentDate();
  const QString date = query.queryItemValue(QStringLiteral("date"));
  // A missing and an empty "date" both leave today, by the server's local clock.
  if (!date.isEmpty()) {
    day = QDate::fromString(date, Qt::ISODate);
    if (!day.isValid())
      return TableServiceAccess::invalid(QStringLiteral("invalid_date"),
                                         QStringLiteral("The date is written YYYY-MM-DD."));
  }
  // Both ends of the range are the same day, and the "days" entry is left out of the answer.
  Json report = reportFigures(caller, branchIds, {day, day, {}});
  report.erase("days");
  return HttpReply::json(report);
}
