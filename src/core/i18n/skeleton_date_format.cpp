/*
 * Formats a date through an ICU formatter built from a skeleton and a locale. formatFor builds
 * each formatter once and keeps it for later calls; formatSkeleton converts between Qt's and ICU's
 * types around it.
 */
#include "core/i18n/skeleton_date_format.h"

#include <QHash>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <memory>

namespace {

icu::UnicodeString toUnicode(QStringView text) {
  return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

// Null when ICU knows no pattern for the pair; the caller then writes ISO text.
const icu::SimpleDateFormat *formatFor(QStringView skeleton, const QString &localeTag) {
  static QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> formats;
  // "tr" with "yMMMd" is kept under "tr|yMMMd".
  const QString key = localeTag + u'|' + skeleton.toString();
  if (auto it = formats.constFind(key); it != formats.constEnd()) return it->get();
  const icu::Locale locale(localeTag.toUtf8().constData());
  UErrorCode status = U_ZERO_ERROR;
  std::shared_ptr<icu::SimpleDateFormat> format;
  const std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(locale, status));
  // The generator may be used only after this check. The pattern and the formatter then share one
  // status, since ICU calls do nothing once it holds a failure.
  if (U_SUCCESS(status)) {
    const icu::UnicodeString pattern = generator->getBestPattern(toUnicode(skeleton), status);
    auto made = std::make_shared<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_SUCCESS(status)) format = std::move(made);
  }
  // A failed pair is stored as null, so later calls go straight to the ISO text instead of
  // building again.
  formats.insert(key, format);
  return format.get();
}

}  // namespace

QString formatSkeleton(const QDateTime &at, QStringView skeleton, const QString &localeTag) {
  const icu::SimpleDateFormat *format = formatFor(skeleton, localeTag);
  if (!format) return at.toString(Qt::ISODate);
  // ICU counts milliseconds and formats in the process's own time zone, which is local time.
  icu::UnicodeString text;
  static_cast<const icu::DateFormat *>(format)->format(UDate(double(at.toMSecsSinceEpoch())), text);
  return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}
