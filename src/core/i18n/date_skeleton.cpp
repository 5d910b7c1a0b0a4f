/*
 * Writes an instant through ICU: the locale's generator turns the skeleton into a pattern, and a
 * formatter made for that pattern produces the text. Both are built anew on each call, and a
 * failure of either leads to the same ISO text.
 */
#include "core/i18n/date_skeleton.h"

#include <QDateTime>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <memory>

QString formatDateSkeleton(qint64 msecsSinceEpoch, QStringView skeleton, const QString &localeTag) {
  const auto fallback = [msecsSinceEpoch] {
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).toString(Qt::ISODate);
  };
  const icu::Locale locale(localeTag.toUtf8().constData());
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  // Checked before the generator is dereferenced, since a failed creation leaves nothing usable.
  if (U_FAILURE(status)) return fallback();
  const icu::UnicodeString pattern = generator->getBestPattern(
      icu::UnicodeString(reinterpret_cast<const UChar *>(skeleton.utf16()),
                         int32_t(skeleton.size())),
      status);
  // ICU calls do nothing once `status` holds a failure, so the check below also covers
  // getBestPattern.
  icu::SimpleDateFormat format(pattern, locale, status);
  if (U_FAILURE(status)) return fallback();
  // ICU formats in the process's own time zone, which is local time.
  icu::UnicodeString text;
  const icu::DateFormat &formatter = format;
  formatter.format(UDate(double(msecsSinceEpoch)), text);
  return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}
