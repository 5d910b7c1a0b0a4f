/*
 * Formats days for display through the skeleton formatter and joins two of them with a dash unless
 * they are the same day.
 */
#include "features/reports/report_period_label.h"

#include "core/i18n/skeleton_date_format.h"

QString reportDayLabel(const QString &localeTag, const QDate &day, QStringView skeleton) {
  // The first moment of the day is used rather than 00:00, which a clock change can skip in some
  // time zones.
  return formatSkeleton(day.startOfDay(), skeleton, localeTag);
}

QString reportPeriodLabel(const QString &localeTag, const QDate &start, const QDate &end,
                          QStringView skeleton) {
  const QString first = reportDayLabel(localeTag, start, skeleton);
  if (end == start) return first;
  return first + QStringLiteral(" – ") + reportDayLabel(localeTag, end, skeleton);
}
