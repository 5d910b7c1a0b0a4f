/*
 * Checks how message texts with plural, select and plain arguments are formatted, and which plural
 * categories a language needs or a text contains. Arguments are passed as strings; the ones that
 * read as numbers choose plural branches and take the language's digits. Small hand-written
 * messages cover the rules and the unreadable input, and the last test replays a stored table of
 * texts with their expected results.
 */
#include "core/i18n/message_text.h"
#include "models/json.h"

#include "printers.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Each branch carries a different word, so the result shows which one was taken. The exact =0
// branch comes before any category.
const QString kOrders = QStringLiteral(
    "{count, plural, =0 {no orders} zero {# zero} one {# order} two {# two} few {# few} "
    "many {# many} other {# orders}} at {table}");

TEST(MessageText, TheLanguagesRulesPickTheBranch) {
  struct Case {
    const char *language;
    const char *count;
    const char *expected;
  };
  // Russian puts 21 in one, 3 in few and 11 in many, while Japanese has just other, even for 1.
  // French would count 0 as one, but =0 matches first. The number sign is replaced with the count
  // in the language's digits and grouping, so 1234 reads 1,234 in English.
  const std::vector<Case> cases = {
      {"en", "1", "1 order at T4"},         {"en", "2", "2 orders at T4"},
      {"en", "0", "no orders at T4"},       {"tr", "1", "1 order at T4"},
      {"ru", "21", "21 order at T4"},       {"ru", "3", "3 few at T4"},
      {"ru", "11", "11 many at T4"},        {"ar", "2", "٢ two at T4"},
      {"ar", "3", "٣ few at T4"},           {"ar", "11", "١١ many at T4"},
      {"ar", "100", "١٠٠ orders at T4"},    {"ja", "1", "1 orders at T4"},
      {"fr", "0", "no orders at T4"},       {"en", "1234", "1,234 orders at T4"},
      {"de", "1234", "1.234 orders at T4"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(formatMessage(kOrders, {{"count", c.count}, {"table", "T4"}}, c.language), c.expected)
        << c.language << " " << c.count;
}

TEST(MessageText, NestedMessagesAndLiteralsReadAsIcuReadsThem) {
  // "#" belongs to the innermost plural around it; a quoted one is a literal.
  const QString nested = QStringLiteral(
      "{tables, plural, one {# table{bills, plural, =0 {} one {, # bill '#'1} other {, # bills}}} "
      "other {# tables{bills, plural, =0 {} one {, # bill '#'1} other {, # bills}}}}");
  // With 3 tables the outer other branch is taken, and its number sign gives 3. Inside the bills
  // plural the sign gives 1 instead, and the quoted one stays a plain sign before the written 1.
  EXPECT_EQ(formatMessage(nested, {{"tables", "3"}, {"bills", "1"}}, "en"), "3 tables, 1 bill #1");
  EXPECT_EQ(formatMessage(nested, {{"tables", "1"}, {"bills", "12"}}, "en"), "1 table, 12 bills");
  const QString kind = QStringLiteral("{kind, select, cash {Cash #{n}} other {{n} other}}");
  // A select gives the number sign no meaning, so it stays as written, while the plain argument 7
  // still takes the Arabic digit.
  EXPECT_EQ(formatMessage(kind, {{"kind", "cash"}, {"n", "7"}}, "ar"), "Cash #٧");
}

TEST(MessageText, ArgumentsNotGivenOrNotReadableStayAsWritten) {
  const QString written = QStringLiteral("{n, plural, one {# item} other {# items}} and {m}");
  EXPECT_EQ(formatMessage(written, {}, "en"), written);
  // n is filled and chooses its branch, while m was not given and keeps its braces.
  EXPECT_EQ(formatMessage(written, {{"n", "1"}}, "en"), "1 item and {m}");
  // A plural message without its number keeps its text; the names around it are still filled.
  EXPECT_EQ(formatMessage(written, {{"m", "x"}}, "en"),
            "{n, plural, one {# item} other {# items}} and x");
  // The word many is the value of n here, not a category. It is no number, so the plural stays as
  // written while m is filled.
  EXPECT_EQ(formatMessage(written, {{"n", "many"}, {"m", "x"}}, "en"),
            "{n, plural, one {# item} other {# items}} and x");
  // A text ICU cannot read is filled by name only; a value is never read as a placeholder.
  for (const QString &odd : {QStringLiteral("{n, plural, one {# item}"),
                             QStringLiteral("{, plural,}"), QStringLiteral("{n}} and {")})
    EXPECT_EQ(formatMessage(odd, {{"q", "1"}}, "en"), odd) << odd.toStdString();
  // The value of a is the text {b}, which must not be filled a second time with the value of b.
  EXPECT_EQ(formatMessage(QStringLiteral("{a} {b}"), {{"a", "{b}"}, {"b", "12"}}, "ar"), "{b} ١٢");
}

TEST(MessageText, CategoriesOfTheRulesAndOfWhatIsWritten) {
  EXPECT_EQ(pluralCategories("en"), QStringList({"one", "other"}));
  EXPECT_TRUE(pluralCategories("ar").contains("few"));
  EXPECT_EQ(pluralCategories("zh"), QStringList({"other"}));
  // An exact branch such as =0 is not a category and is left out of the list.
  EXPECT_EQ(writtenPluralCategories(QStringLiteral("{n, plural, =0 {none} one {#} other {#}}")),
            QList<QStringList>({{"one", "other"}}));
  // Each plural message gives its own list, the outer one before the one nested in its branch.
  EXPECT_EQ(writtenPluralCategories(
                QStringLiteral("{n, plural, one {a{m, plural, few {b} other {c}}} other {d}}")),
            QList<QStringList>({{"one", "other"}, {"few", "other"}}));
  // A text that cannot be read gives a single list holding an exclamation mark, so callers can
  // tell it from a text without plurals, which gives no list.
  EXPECT_EQ(writtenPluralCategories(QStringLiteral("{n, plural, one {#")),
            QList<QStringList>({{"!"}}));
  EXPECT_TRUE(writtenPluralCategories(QStringLiteral("plain {n}")).isEmpty());
}

// Every count text of the ten languages as the client wrote it before ICU formatted them:
// the same words and digits, with counts of a million now grouped as the language groups.
TEST(MessageText, EveryCountTextOfTheLanguagesFormatsAsBefore) {
  const QString checkout = qEnvironmentVariable("ZELPO_SOURCE_DIR");
  ASSERT_FALSE(checkout.isEmpty()) << "set ZELPO_SOURCE_DIR to the checkout (CTest does)";
  QFile file(checkout + QStringLiteral("/tests/core/i18n/data/message_texts.json"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const Json rows = Json::parse(bytes.begin(), bytes.end());
  // Without a minimum, an emptied data file would let the loop pass with nothing checked.
  ASSERT_GE(rows.size(), 200u);
  static const QRegularExpression pluralArg(
      QStringLiteral("\\{([A-Za-z0-9_]+)\\s*,\\s*plural\\s*,"));
  static const QRegularExpression plainArg(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
  for (const Json &row : rows) {
    const QString language = QString::fromStdString(row["language"].get<std::string>());
    const QString text = QString::fromStdString(row["text"].get<std::string>());
    QSet<QString> plural, plain;
    // Plural and plain names are gathered apart, because they get different values below.
    for (auto it = pluralArg.globalMatch(text); it.hasNext();) plural.insert(it.next().captured(1));
    for (auto it = plainArg.globalMatch(text); it.hasNext();) plain.insert(it.next().captured(1));
    // Each row maps a count to its expected text, and that count is given to all plural arguments
    // of the row.
    for (const auto &[count, expected] : row["expected"].items()) {
      QHash<QString, QString> args;
      // Plain arguments are filled with their own name in angle brackets, so the result shows
      // where each one landed.
      for (const QString &name : plain) args.insert(name, u'<' + name + u'>');
      // Runs after the plain names so that the count replaces the marker when a name is used both
      // ways.
      for (const QString &name : plural) args.insert(name, QString::fromStdString(count));
      EXPECT_EQ(formatMessage(text, args, language),
                QString::fromStdString(expected.get<std::string>()))
          << language.toStdString() << " " << row["key"].get<std::string>() << " " << count;
    }
  }
}

}  // namespace
