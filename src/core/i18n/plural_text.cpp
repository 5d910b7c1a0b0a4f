/*
 * Replaces plural messages in a text with the branch that fits a number; the messages are read by
 * a small brace reader here, and ICU supplies only the language's category. messagesOf scans the
 * text and readMessage takes one message apart. selectPlurals then copies the text between
 * messages, puts the chosen branch in place of each, and runs again over that branch for nested
 * ones. writtenPluralCategories walks the same parsed messages without argument values. Selecting
 * and pluralCategories share one cache of ICU rule sets.
 */
#include "core/i18n/plural_text.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/strenum.h>

#include <map>
#include <memory>
#include <optional>

namespace {

struct Branch {
  QString selector;  // "one", "other" or "=0"
  QString body;
};

struct PluralMessage {
  qsizetype start = 0;  // the opening brace
  qsizetype end = 0;    // one past the closing brace
  QString argument;
  QList<Branch> branches;
};

void skipSpaces(const QString &text, qsizetype &at) {
  while (at < text.size() && text[at].isSpace()) ++at;
}

// The body between the brace at `at` and its partner; `at` ends past the partner.
std::optional<QString> bracedBody(const QString &text, qsizetype &at) {
  if (at >= text.size() || text[at] != QLatin1Char('{')) return std::nullopt;
  // Depth makes the partner brace the one that closes this body: in "{a {b} c}" it runs 1, 2, 1,
  // 0, so the body is "a {b} c". Without a partner, `at` stays where it was.
  int depth = 0;
  for (qsizetype i = at; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('{')) ++depth;
    if (text[i] == QLatin1Char('}') && --depth == 0) {
      QString body = text.mid(at + 1, i - at - 1);
      at = i + 1;
      return body;
    }
  }
  return std::nullopt;
}

// The plural message that opens at `start`, if one does.
std::optional<PluralMessage> readMessage(const QString &text, qsizetype start) {
  qsizetype at = start + 1;
  skipSpaces(text, at);
  const qsizetype nameStart = at;
  while (at < text.size() && (text[at].isLetterOrNumber() || text[at] == QLatin1Char('_'))) ++at;
  PluralMessage message;
  message.start = start;
  message.argument = text.mid(nameStart, at - nameStart);
  skipSpaces(text, at);
  // A plain "{name}" leaves here, because a closing brace and not a comma follows the name.
  if (message.argument.isEmpty() || at >= text.size() || text[at] != QLatin1Char(','))
    return std::nullopt;
  ++at;
  skipSpaces(text, at);
  if (QStringView(text).mid(at, 6) != QLatin1String("plural")) return std::nullopt;
  at += 6;
  skipSpaces(text, at);
  if (at >= text.size() || text[at] != QLatin1Char(',')) return std::nullopt;
  ++at;
  // Each round reads one selector with its body. A word that no braced body follows makes the
  // whole message unreadable, and so does a body without a selector.
  for (;;) {
    skipSpaces(text, at);
    if (at >= text.size()) return std::nullopt;
    if (text[at] == QLatin1Char('}')) {
      message.end = at + 1;
      // A message with no branches counts as unreadable, so there is at least one to choose from.
      return message.branches.isEmpty() ? std::nullopt : std::optional(message);
    }
    const qsizetype selectorStart = at;
    while (at < text.size() && !text[at].isSpace() && text[at] != QLatin1Char('{')) ++at;
    const QString selector = text.mid(selectorStart, at - selectorStart);
    skipSpaces(text, at);
    std::optional<QString> body = bracedBody(text, at);
    if (selector.isEmpty() || !body) return std::nullopt;
    message.branches.append({selector, *body});
  }
}

// Every plural message of the text, outermost first, in reading order.
QList<PluralMessage> messagesOf(const QString &text) {
  QList<PluralMessage> found;
  for (qsizetype at = text.indexOf(QLatin1Char('{')); at >= 0;) {
    if (std::optional<PluralMessage> message = readMessage(text, at)) {
      found.append(*message);
      // Going on after the closing brace leaves messages nested in a branch to the recursion of
      // the callers.
      at = text.indexOf(QLatin1Char('{'), message->end);
    } else {
      // Only the brace itself is passed, so a plural message inside other braces is still found.
      at = text.indexOf(QLatin1Char('{'), at + 1);
    }
  }
  return found;
}

const icu::PluralRules *rulesFor(const QString &language) {
  // One parsed rule set per language for the life of the process; ICU's are immutable.
  static std::map<QString, std::unique_ptr<icu::PluralRules>> cache;
  auto it = cache.find(language);
  if (it == cache.end()) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::PluralRules> rules(
        icu::PluralRules::forLocale(icu::Locale(language.toUtf8().constData()), status));
    // A failure is cached as null too, so a language ICU refuses is not tried again.
    if (U_FAILURE(status)) rules.reset();
    it = cache.emplace(language, std::move(rules)).first;
  }
  return it->second.get();
}

QString categoryOf(const QString &value, const QString &language) {
  bool ok = false;
  const double number = value.toDouble(&ok);
  const icu::PluralRules *rules = rulesFor(language);
  // Text that is no number, or a language without rules, takes the "other" branch.
  if (!ok || !rules) return QStringLiteral("other");
  const icu::UnicodeString keyword = rules->select(number);
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(keyword.getBuffer()),
                            keyword.length());
}

// An exact match wins over the category: for "0", a "=0" branch is taken even where the language
// also has "zero". The exact match compares text, so "0.0" does not meet "=0". A category without
// its own branch falls back to "other", and without that the message becomes empty text.
QString chooseBranch(const PluralMessage &message, const QString &value, const QString &language) {
  const QString exact = QLatin1Char('=') + value.trimmed();
  const QString category = categoryOf(value, language);
  const Branch *chosen = nullptr;
  for (const Branch &branch : message.branches)
    if (branch.selector == exact) return branch.body;
  for (const Branch &branch : message.branches)
    if (branch.selector == category) chosen = &branch;
  if (!chosen)
    for (const Branch &branch : message.branches)
      if (branch.selector == QLatin1String("other")) chosen = &branch;
  return chosen ? chosen->body : QString();
}

}  // namespace

QString selectPlurals(const QString &text, const QHash<QString, QString> &args,
                      const QString &language) {
  return selectPlurals(text, args, language, args);
}

QString selectPlurals(const QString &text, const QHash<QString, QString> &args,
                      const QString &language, const QHash<QString, QString> &shown) {
  const QList<PluralMessage> messages = messagesOf(text);
  if (messages.isEmpty()) return text;
  QString result;
  qsizetype last = 0;
  for (const PluralMessage &message : messages) {
    const auto value = args.constFind(message.argument);
    // `last` stays put here, so a message without its argument is copied unchanged by the next
    // slice or the final one.
    if (value == args.cend()) continue;
    result += QStringView(text).mid(last, message.start - last);
    // With "5" in English, "{count, plural, one {# order} other {# orders}}" finds no "=5", gets
    // the category "other" and becomes "5 orders".
    QString body = chooseBranch(message, *value, language);
    body.replace(QLatin1Char('#'), shown.value(message.argument, *value));
    // A branch may hold a message of its own.
    result += selectPlurals(body, args, language, shown);
    last = message.end;
  }
  result += QStringView(text).mid(last);
  return result;
}

QStringList pluralCategories(const QString &language) {
  QStringList categories;
  const icu::PluralRules *rules = rulesFor(language);
  if (!rules) return {QStringLiteral("other")};
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::StringEnumeration> keywords(rules->getKeywords(status));
  if (U_FAILURE(status) || !keywords) return {QStringLiteral("other")};
  // The enumeration ends with null; English gives "one" and "other".
  while (const icu::UnicodeString *keyword = keywords->snext(status)) {
    if (U_FAILURE(status)) break;
    categories.append(QString::fromUtf16(reinterpret_cast<const char16_t *>(keyword->getBuffer()),
                                         keyword->length()));
  }
  return categories;
}

QList<QStringList> writtenPluralCategories(const QString &text) {
  QList<QStringList> written;
  for (const PluralMessage &message : messagesOf(text)) {
    QStringList categories;
    for (const Branch &branch : message.branches)
      if (!branch.selector.startsWith(QLatin1Char('='))) categories.append(branch.selector);
    // Added even when empty: a message with only "=N" branches still counts as read.
    written.append(categories);
    for (const Branch &branch : message.branches)
      written.append(writtenPluralCategories(branch.body));
  }
  // Reached with nothing read, yet the text is spelled like a plural message. The recursion marks
  // such a text inside a branch the same way.
  if (written.isEmpty() && text.contains(QLatin1String(", plural,")))
    written.append({QStringLiteral("!")});
  return written;
}
