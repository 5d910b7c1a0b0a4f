/*
 * Fills translated texts with arguments using ICU message syntax, and reports plural categories.
 * formatMessage takes a parsed text from the cache, pairs its argument names with values and lets
 * ICU format them; when parsing, a plural's argument or formatting fails, it falls back to plain
 * replacement by name. pluralCategories gives the forms a language has and writtenPluralCategories
 * those a text spells out, so the two can be compared.
 */
#include "core/i18n/message_text.h"

#include "core/i18n/local_digits.h"

#include <unicode/locid.h>
#include <unicode/messagepattern.h>
#include <unicode/msgfmt.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>

#include <QRegularExpression>
#include <QSet>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

icu::UnicodeString toIcu(const QString &text) {
  return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text) {
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(text.getBuffer()), text.length());
}

// Only a value that is wholly an ASCII integer is converted: "12" and "-3" are, while "3.5" and
// "A12" stay as they are.
QString withLocalFigures(const QString &value, const QString &language) {
  static const QRegularExpression figures(QStringLiteral("^-?[0-9]+$"));
  return figures.match(value).hasMatch() ? localDigits(value, language) : value;
}

// "{name}" placeholders filled in one pass, so a value is never read as a placeholder itself.
QString fillByName(const QString &text, const QHash<QString, QString> &args,
                   const QString &language) {
  static const QRegularExpression placeholder(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
  QString filled;
  qsizetype last = 0;
  for (auto it = placeholder.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const auto value = args.constFind(match.captured(1));
    // `last` does not move here, so an unknown placeholder is copied along with the next stretch
    // of text: "{a} of {b}" with only b = "5" gives "{a} of 5".
    if (value == args.cend()) continue;
    filled += QStringView(text).mid(last, match.capturedStart() - last);
    filled += withLocalFigures(*value, language);
    last = match.capturedEnd();
  }
  filled += QStringView(text).mid(last);
  return filled;
}

bool isPlural(UMessagePatternArgType type) {
  return type == UMSGPAT_ARG_TYPE_PLURAL || type == UMSGPAT_ARG_TYPE_SELECTORDINAL;
}

// A parsed text and the names of the arguments its plural messages read.
struct ParsedMessage {
  // Null when the text or the language tag could not be parsed; callers must then fill by name.
  std::unique_ptr<icu::MessageFormat> format;
  // A subset of `named`: the arguments that must be passed to ICU as numbers.
  QSet<QString> numeric;
  QSet<QString> named;
};

// The pointer refers into the cache. Later insertions leave it valid, but a call that clears the
// cache does not, so use it at once and do not store it.
const ParsedMessage *parsed(const QString &text, const QString &language) {
  // Texts are few (the keys of one language and the server's overrides), and ICU's parse is
  // the costly part of formatting, so each is parsed once; the cap only guards odd callers.
  static std::map<std::pair<QString, QString>, ParsedMessage> cache;
  if (cache.size() > 4096) cache.clear();
  const auto key = std::make_pair(language, text);
  if (auto it = cache.find(key); it != cache.end()) return &it->second;

  ParsedMessage message;
  UErrorCode status = U_ZERO_ERROR;
  icu::MessagePattern pattern(toIcu(text), nullptr, status);
  if (U_SUCCESS(status)) {
    for (int i = 0; i < pattern.countParts(); ++i) {
      const icu::MessagePattern::Part &part = pattern.getPart(i);
      if (part.getType() != UMSGPAT_PART_TYPE_ARG_NAME) continue;
      const QString name = fromIcu(pattern.getSubstring(part));
      message.named.insert(name);
      // ICU puts the argument's start part directly before its name part, so i - 1 is in range and
      // carries the argument type.
      if (isPlural(pattern.getPart(i - 1).getArgType())) message.numeric.insert(name);
    }
    UParseError error;
    const icu::Locale locale = icu::Locale::forLanguageTag(language.toStdString(), status);
    message.format = std::make_unique<icu::MessageFormat>(toIcu(text), locale, error, status);
    // `status` is shared with the locale lookup, so a bad tag drops the format as well. The entry
    // is cached even so, and the failing text is not parsed again.
    if (U_FAILURE(status)) message.format.reset();
  }
  return &cache.emplace(key, std::move(message)).first->second;
}

const icu::PluralRules *rulesFor(const QString &language) {
  // One parsed rule set per language for the life of the process; ICU's are immutable.
  static std::map<QString, std::unique_ptr<icu::PluralRules>> cache;
  auto it = cache.find(language);
  if (it == cache.end()) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(icu::Locale(language.toUtf8().constData()), status));
    // A failure is cached as null, which pluralCategories answers with "other" alone.
    if (U_FAILURE(status)) rules.reset();
    it = cache.emplace(language, std::move(rules)).first;
  }
  return it->second.get();
}

}  // namespace

QString formatMessage(const QString &text, const QHash<QString, QString> &args,
                      const QString &language) {
  // Such texts bypass ICU altogether, so its apostrophe quoting is not applied and a doubled
  // apostrophe stays doubled.
  if (args.isEmpty() || !text.contains(QLatin1Char('{'))) return text;
  const ParsedMessage *message = parsed(text, language);
  if (!message->format) return fillByName(text, args, language);

  std::vector<icu::UnicodeString> names;
  std::vector<icu::Formattable> values;
  // The set has no fixed order, which does no harm: names and values grow together and ICU matches
  // them by name. Arguments the text does not mention are ignored.
  for (const QString &name : message->named) {
    icu::UnicodeString icuName = toIcu(name);
    const auto value = args.constFind(name);
    if (value == args.cend()) {
      // ICU writes an argument it is not given as "{name}"; one a plural message reads is
      // given as its own placeholder so the message keeps its other texts.
      if (!message->numeric.contains(name)) continue;
      // This gives up ICU for the whole text: simple placeholders are still filled, but the plural
      // syntax itself stays as written.
      return fillByName(text, args, language);
    }
    // Plural rules choose a branch from a number, so "3" is passed as an integer and ICU writes
    // its digits. A value such as "1.5" or "many" does not convert and ends in replacement by
    // name.
    if (message->numeric.contains(name)) {
      bool ok = false;
      const qint64 number = value->toLongLong(&ok);
      if (!ok) return fillByName(text, args, language);
      values.emplace_back(int64_t(number));
    } else {
      // Other arguments go in as strings, which ICU inserts unchanged, so their digits are
      // localised beforehand.
      values.emplace_back(toIcu(withLocalFigures(*value, language)));
    }
    names.push_back(std::move(icuName));
  }
  icu::UnicodeString result;
  UErrorCode status = U_ZERO_ERROR;
  message->format->format(names.data(), values.data(), int32_t(values.size()), result, status);
  return U_SUCCESS(status) ? fromIcu(result) : fillByName(text, args, language);
}

QStringList pluralCategories(const QString &language) {
  QStringList categories;
  const icu::PluralRules *rules = rulesFor(language);
  // "other" is the one category every language has, which makes it the answer whenever the rules
  // or their keywords are unavailable.
  if (!rules) return {QStringLiteral("other")};
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::StringEnumeration> keywords(rules->getKeywords(status));
  if (U_FAILURE(status) || !keywords) return {QStringLiteral("other")};
  while (const icu::UnicodeString *keyword = keywords->snext(status)) {
    if (U_FAILURE(status)) break;
    categories.append(fromIcu(*keyword));
  }
  return categories;
}

// Gives one list per plural or ordinal argument, in text order: "{n, plural, =0 {none} one {#
// item} other {# items}}" yields one list with "one" and "other". A plural nested in a branch gets
// its own list, because the outer loop visits every part.
QList<QStringList> writtenPluralCategories(const QString &text) {
  UErrorCode status = U_ZERO_ERROR;
  icu::MessagePattern pattern(toIcu(text), nullptr, status);
  // "!" is no category name, so a broken plural text cannot match a language's categories, nor
  // look like a text without plurals, which gives an empty list.
  if (U_FAILURE(status))
    return text.contains(QLatin1String("plural")) ? QList<QStringList>{{QStringLiteral("!")}}
                                                  : QList<QStringList>{};
  QList<QStringList> written;
  for (int i = 0; i < pattern.countParts(); ++i) {
    const icu::MessagePattern::Part &start = pattern.getPart(i);
    if (start.getType() != UMSGPAT_PART_TYPE_ARG_START || !isPlural(start.getArgType())) continue;
    QStringList categories;
    const int limit = pattern.getLimitPartIndex(i);
    for (int j = i + 1; j < limit; ++j) {
      const icu::MessagePattern::Part &part = pattern.getPart(j);
      if (part.getType() == UMSGPAT_PART_TYPE_MSG_START) {
        j = pattern.getLimitPartIndex(j);  // a branch's own messages are listed on their own
      } else if (part.getType() == UMSGPAT_PART_TYPE_ARG_SELECTOR) {
        const QString selector = fromIcu(pattern.getSubstring(part));
        // Selectors such as "=0" match an exact value and are not categories.
        if (!selector.startsWith(QLatin1Char('='))) categories.append(selector);
      }
    }
    written.append(categories);
  }
  return written;
}
