#include "features/receivables/receivable_date.h"

#include "core/i18n/date_skeleton.h"

QString formatReceivableDate(const DateTime &at, const QString &localeTag) {
  return formatDateSkeleton(at.microsecondsSinceEpoch() / 1000, u"yMMMd", localeTag);
}
