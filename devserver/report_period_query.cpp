/*
 * Turns the query of a report request into two inclusive dates, or into the error reply to send
 * instead. A non-empty "preset" wins, and "from" and "to" are then not read. Explicit dates are
 * checked for format, order, future end and length, in that order, and *out is written after the
 * last check, so a refusal leaves it untouched.
 */
#include "report_period_query.h"

namespace {
constexpr qint64 kReportMaxDays = 366;

}  // namespace

// The period a query names, or the refusal of a query that names none.
std::optional<HttpReply> reportPeriodOf(const QUrlQuery &query, const QDate &today,
                                        ReportPeriod *out) {
  const QString preset = query.queryItemValue(QStringLiteral("preset"));
  if (!preset.isEmpty()) {
    // Both ends count: on 10 March, last_7_days runs from 4 to 10 March, six days back plus today.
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
  // Missing and malformed text both give an invalid date, so one test below covers the two.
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
  // daysTo() leaves out the first day, hence the + 1: 1 January to 31 December 2024 is 365 + 1 =
  // 366 and passes.
  if (from.daysTo(to) + 1 > kReportMaxDays)
    return TableServiceAccess::invalid(QStringLiteral("range_too_long"),
                                       QStringLiteral("A period spans at most 366 days."),
                                       {{"max_days", kReportMaxDays}});
  *out = {from, to, {}};
  return std::nullopt;
}
