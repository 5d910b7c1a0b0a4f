/*
 * Checks selectPlurals, which settles the plural parts of a text and leaves plain placeholders for
 * a later step. It puts the count in as it was given, without changing digits. The category
 * helpers are checked here as well.
 */
#include "core/i18n/plural_text.h"

#include "printers.h"

#include <gtest/gtest.h>

namespace {

// The words differ from branch to branch, so the result names the branch taken; {table} is there
// to show that it is left alone.
const QString kOrders = QStringLiteral(
    "{count, plural, =0 {no orders} zero {# zero} one {# order} two {# two} few {# few} "
    "many {# many} other {# orders}} at {table}");

TEST(PluralText, TheLanguagesRulesPickTheBranch) {
  struct Case {
    const char *language;
    const char *count;
    const char *expected;
  };
  // Arabic 2 takes the two branch but keeps the digit 2. The count x is no number, so it takes
  // other and is put in as it stands.
  const std::vector<Case> cases = {
      {"en", "1", "1 order at {table}"},     {"en", "2", "2 orders at {table}"},
      {"en", "0", "no orders at {table}"},   {"tr", "1", "1 order at {table}"},
      {"ru", "21", "21 order at {table}"},   {"ru", "3", "3 few at {table}"},
      {"ru", "11", "11 many at {table}"},    {"ar", "2", "2 two at {table}"},
      {"ar", "3", "3 few at {table}"},       {"ar", "11", "11 many at {table}"},
      {"ar", "100", "100 orders at {table}"}, {"ja", "1", "1 orders at {table}"},
      {"fr", "0", "no orders at {table}"},   {"en", "x", "x orders at {table}"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(selectPlurals(kOrders, {{"count", c.count}}, c.language), c.expected)
        << c.language << " " << c.count;
}

TEST(PluralText, MessagesWithoutTheirArgumentOrOfAnotherShapeStayAsWritten) {
  const QString written = QStringLiteral("{n, plural, one {# item} other {# items}} and {n}");
  EXPECT_EQ(selectPlurals(written, {}, "en"), written);
  // Even though n is given, the plain {n} outside the plural stays unfilled.
  EXPECT_EQ(selectPlurals(written, {{"n", "1"}}, "en"), "1 item and {n}");
  // An unclosed plural, a plain placeholder, a select and a plural without a name must all come
  // back unchanged, although n is given.
  for (const QString &odd : {QStringLiteral("{n, plural, one {# item}"), QStringLiteral("{n}"),
                             QStringLiteral("{n, select, a {b}}"), QStringLiteral("{, plural,}")})
    EXPECT_EQ(selectPlurals(odd, {{"n", "1"}}, "en"), odd) << odd.toStdString();
}

TEST(PluralText, CategoriesOfTheRulesAndOfWhatIsWritten) {
  EXPECT_EQ(pluralCategories("en"), QStringList({"one", "other"}));
  EXPECT_TRUE(pluralCategories("ar").contains("few"));
  EXPECT_EQ(pluralCategories("zh"), QStringList({"other"}));
  EXPECT_EQ(writtenPluralCategories(QStringLiteral("{n, plural, =0 {none} one {#} other {#}}")),
            QList<QStringList>({{"one", "other"}}));
  // The exclamation mark stands for a text whose plural cannot be read to its end.
  EXPECT_EQ(writtenPluralCategories(QStringLiteral("{n, plural, one {#")),
            QList<QStringList>({{"!"}}));
  EXPECT_TRUE(writtenPluralCategories(QStringLiteral("plain {n}")).isEmpty());
}

}  // namespace
