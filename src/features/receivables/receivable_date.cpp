/*
 * Formats a date from a skeleton, leaving the order of its parts to the locale.
 */
#include "features/receivables/receivable_date.h"

#include "core/i18n/skeleton_date_format.h"

QString formatReceivableDate(const DateTime &at, const QString &localeTag) {
  return formatSkeleton(at, u"yMMMd", localeTag);
}
