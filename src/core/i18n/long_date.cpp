/*
 * Fixes the skeleton for long dates and leaves the formatting to formatSkeleton.
 */
#include "core/i18n/long_date.h"

#include "core/i18n/skeleton_date_format.h"

QString formatLongDate(const DateTime &at, const QString &localeTag) {
  return formatSkeleton(at, u"yMMMMd", localeTag);
}
