// Texts as translators write them: any text with any count and name formats to some text, in
// every language the client speaks and in one it does not.
#include "core/i18n/message_text.h"

#include <cstddef>
#include <cstdint>

namespace {
const char *const kLanguages[] = {"tr", "en", "es", "ar", "pt", "ru",
                                  "fr", "de", "zh", "ja", "xx-invalid"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2) return 0;
  const QString language = QString::fromLatin1(kLanguages[data[0] % std::size(kLanguages)]);
  // The second byte is the count: small whole numbers, negatives, decimals or no number.
  const std::uint8_t pick = data[1];
  QString count;
  switch (pick % 4) {
    case 0: count = QString::number(pick / 4); break;
    case 1: count = QString::number(-int(pick / 4)); break;
    case 2: count = QString::number(pick / 40.0, 'f', 1); break;
    default: count = QStringLiteral("many"); break;
  }
  const QString text =
      QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
  const QHash<QString, QString> args{{QStringLiteral("count"), count},
                                     {QStringLiteral("n"), count},
                                     {QStringLiteral("name"), QStringLiteral("{n} #")}};
  (void)formatMessage(text, args, language);
  (void)formatMessage(text, {{QStringLiteral("name"), count}}, language);
  (void)writtenPluralCategories(text);
  if (pluralCategories(language).isEmpty()) __builtin_trap();
  return 0;
}
