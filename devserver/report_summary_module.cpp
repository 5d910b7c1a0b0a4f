#include "report_summary_module.h"

#include <optional>

namespace {

constexpr qint64 kReportMaxDays = 366;

// The period a query names, or the refusal of a query that names none.
std::optional<HttpReply> periodOf(const QUrlQuery &query, const QDate &today, ReportPeriod *out) {
  const QString preset = query.queryItemValue(QStringLiteral("preset"));
  if (!preset.isEmpty()) {
    if (preset == QLatin1String("today"))
      *out = {today, today, {}};
    else if (preset == QLatin1String("yesterday"))
      *out = {today.addDays(-1), today.addDays(-1), {}};
    else if (preset == QLatin1String("last_7_days"))
      *out = {today.addDays(-6), today, {}};
    else if (preset == QLatin1String("last_30_days"))
      *out = {today.addDays(-29), today, {}};
    else
      return TableServiceAccess::invalid(QStringLiteral("invalid_preset"),
                                         QStringLiteral("Unknown report period."));
    return std::nullopt;
  }
  const QDate from = QDate::fromString(query.queryItemValue(QStringLiteral("from")), Qt::ISODate);
  const QDate to = QDate::fromString(query.queryItemValue(QStringLiteral("to")), Qt::ISODate);
  if (!from.isValid() || !to.isValid())
    return TableServiceAccess::invalid(
        QStringLiteral("invalid_date"),
        QStringLiteral("Give \"preset\", or \"from\" and \"to\" written YYYY-MM-DD."));
  if (from > to)
    return TableServiceAccess::invalid(QStringLiteral("invalid_range"),
                                       QStringLiteral("The period ends before it starts."));
  if (to > today)
    return TableServiceAccess::invalid(QStringLiteral("range_future"),
                                       QStringLiteral("The period ends after today."));
  if (from.daysTo(to) + 1 > kReportMaxDays)
    return TableServiceAccess::invalid(QStringLiteral("range_too_long"),
                                       QStringLiteral("A period spans at most 366 days."),
                                       {{"max_days", kReportMaxDays}});
  *out = {from, to, {}};
  return std::nullopt;
}

// The same number of days just before; a period reaching today is compared up to the same
// time of day.
Json compareOf(const Caller &caller, const QStringList &branchIds, const ReportPeriod &period,
               const QDateTime &now) {
  const qint64 length = period.from.daysTo(period.to) + 1;
  ReportPeriod previous{period.from.addDays(-length), period.to.addDays(-length), {}};
  const bool running = period.to >= now.date();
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
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("reports")}))
    return *refusal;
  const QUrlQuery &query = context.request.query;
  QStringList branchIds;
  if (auto refusal = reportBranches(caller, query, ReportScope::WholeCompany, &branchIds))
    return *refusal;
  const QDateTime now = QDateTime::currentDateTime();
  ReportPeriod period;
  if (auto refusal = periodOf(query, now.date(), &period)) return *refusal;
  if (m_oneDayNotFound && period.from == period.to)
    return TableServiceAccess::notFound(QStringLiteral("not_found"),
                                        QStringLiteral("One day is served by /reports/daily."));
  Json report = reportFigures(caller, branchIds, period);
  report["compare"] = compareOf(caller, branchIds, period, now);
  return HttpReply::json(report);
}
