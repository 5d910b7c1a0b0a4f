/*
 * Answers a report request with the figures of the asked period and, under "compare", a few
 * figures of the equally long period before it. The caller is resolved first, then the branches,
 * then the period, and the first refusal ends the request before figures are computed.
 */
#include "report_summary_module.h"

#include "report_period_query.h"

#include <optional>

namespace {

// The same number of days just before; a period reaching today is compared up to the same
// time of day.
Json compareOf(const Caller &caller, const QStringList &branchIds, const ReportPeriod &period,
               const QDateTime &now) {
  const qint64 length = period.from.daysTo(period.to) + 1;
  // Shifting both ends by the length leaves no gap or overlap: 8 to 14 March is set against 1 to 7
  // March.
  ReportPeriod previous{period.from.addDays(-length), period.to.addDays(-length), {}};
  const bool running = period.to >= now.date();
  // At 15:00 today the earlier period also stops at 15:00 on its last day, so a part of a day is
  // not compared with a whole one.
  if (running) previous.until = now.addDays(-length);
  const Json figures = reportFigures(caller, branchIds, previous);
  Json compare = {{"from", figures["from"]},
                  {"to", figures["to"]},
                  {"revenue", figures["revenue"]},
                  {"net_revenue", figures["net_revenue"]},
                  {"closed_bills", figures["closed_bills"]},
                  {"average_bill", figures["average_bill"]},
                  {"guests", figures["guests"]}};
  if (running) compare["until"] = stdString(now.time().toString(QStringLiteral("HH:mm")));
  return compare;
}

}  // namespace

void ReportSummaryModule::addRoutes(RouteTable &routes) {
  routes.add("GET", QStringLiteral("/reports/summary"), RouteTable::Access::SignedIn,
             [this](const RouteContext &c) { return summary(c); });
}

HttpReply ReportSummaryModule::summary(const RouteContext &context) {
  Caller caller;
  if (auto refusal = reportCaller(m_access, context, &caller)) return *refusal;
  const QUrlQuery &query = context.request.query;
  QStringList branchIds;
  if (auto refusal = reportBranches(caller, query, ReportScope::WholeCompany, &branchIds))
    return *refusal;
  // Read once, so that the period check and the comparison agree on the date even around midnight.
  const QDateTime now = QDateTime::currentDateTime();
  ReportPeriod period;
  if (auto refusal = reportPeriodOf(query, now.date(), &period)) return *refusal;
  if (m_oneDayNotFound && period.from == period.to)
    return TableServiceAccess::notFound(QStringLiteral("not_found"),
                                        QStringLiteral("One day is served by /reports/daily."));
  Json report = reportFigures(caller, branchIds, period);
  report["compare"] = compareOf(caller, branchIds, period, now);
  return HttpReply::json(report);
}
