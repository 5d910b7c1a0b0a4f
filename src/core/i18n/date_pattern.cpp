#include "core/i18n/date_pattern.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <QHash>

#include <memory>

namespace {

// Making a pattern generator costs far more than formatting: a list of a thousand rows would
// spend its time here. One formatter per locale and skeleton, per thread.
const icu::SimpleDateFormat *datePatternFormat(QStringView skeleton, const QString &localeTag) {
  thread_local QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> formats;
  const QString key = localeTag + u'|' + skeleton.toString();
  if (auto found = formats.constFind(key); found != formats.constEnd()) return found->get();
  const icu::Locale locale(localeTag.toUtf8().constData());
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  std::shared_ptr<icu::SimpleDateFormat> format;
  if (U_SUCCESS(status)) {
    const icu::UnicodeString pattern = generator->getBestPattern(
        icu::UnicodeString(reinterpret_cast<const UChar *>(skeleton.utf16()),
                           int32_t(skeleton.size())),
        status);
    if (U_SUCCESS(status)) {
      format = std::make_shared<icu::SimpleDateFormat>(pattern, locale, status);
      if (U_FAILURE(status)) format.reset();
    }
  }
  formats.insert(key, format);
  return format.get();
}

}  // namespace

QString formatDatePattern(const DateTime &at, QStringView skeleton, const QString &localeTag) {
  const icu::SimpleDateFormat *format = datePatternFormat(skeleton, localeTag);
  if (!format) return at.toLocal().toQDateTime().toString(Qt::ISODate);
  // ICU counts milliseconds and formats in the process's own time zone, which is local time.
  icu::UnicodeString text;
  const icu::DateFormat &formatter = *format;
  formatter.format(UDate(double(at.microsecondsSinceEpoch()) / 1000), text);
  return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}
