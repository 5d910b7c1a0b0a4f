#include "features/receivables/receivable_date.h"

#include "core/i18n/date_pattern.h"

QString formatReceivableDate(const DateTime &at, const QString &localeTag) {
  return formatDatePattern(at, u"yMMMd", localeTag);
}
