#include "core/i18n/date_pattern.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <memory>

QString formatDatePattern(const DateTime &at, QStringView skeleton, const QString &localeTag) {
  const icu::Locale locale(localeTag.toUtf8().constData());
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  if (U_FAILURE(status)) return at.toLocal().toQDateTime().toString(Qt::ISODate);
  const icu::UnicodeString pattern = generator->getBestPattern(
      icu::UnicodeString(reinterpret_cast<const UChar *>(skeleton.utf16()),
                         int32_t(skeleton.size())),
      status);
  icu::SimpleDateFormat format(pattern, locale, status);
  if (U_FAILURE(status)) return at.toLocal().toQDateTime().toString(Qt::ISODate);
  // ICU counts milliseconds and formats in the process's own time zone, which is local time.
  icu::UnicodeString text;
  const icu::DateFormat &formatter = format;
  formatter.format(UDate(double(at.microsecondsSinceEpoch()) / 1000), text);
  return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}
