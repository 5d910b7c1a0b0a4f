/*
 * Pins how typed text becomes an amount in hundredths and how an amount is written back for
 * editing. readMoneyText accepts signed amounts and gives nullopt for text it refuses,
 * parseMoneyInput turns that refusal into 0, and parseMoneyText refuses negative amounts as well.
 * formatMoneyInput goes the other way, and what it writes has to be readable again.
 */
#include "design/money_input.h"
#include "printers.h"

#include <gtest/gtest.h>

namespace {

struct MoneyTextCase {
  const char *text;
  // In hundredths; nullopt means the text must be refused.
  std::optional<qint64> minor;
};

class MoneyTextTest : public ::testing::TestWithParam<MoneyTextCase> {};

TEST_P(MoneyTextTest, ReadsExactlyOnTheText) {
  const MoneyTextCase &c = GetParam();
  EXPECT_EQ(readMoneyText(QString::fromUtf8(c.text)), c.minor) << c.text;
  // A refused text and a typed zero look alike here, both giving 0. Code that has to tell them
  // apart needs readMoneyText.
  EXPECT_EQ(parseMoneyInput(QString::fromUtf8(c.text)), c.minor.value_or(0)) << c.text;
}

// Thirteen whole digits are accepted and fourteen refused. One comma or one point may separate the
// decimals, so "1.234,50" with both is refused. Rounding looks at the third decimal alone:
// "0,2849" gives 28, because rounding digit by digit from the end would first make 0,285 and then
// wrongly 29.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoneyTextTest,
    ::testing::Values(
        MoneyTextCase{"12", 1200}, MoneyTextCase{" 7 ", 700}, MoneyTextCase{"12,5", 1250},
        MoneyTextCase{"12.50", 1250}, MoneyTextCase{"1,05", 105}, MoneyTextCase{"0,29", 29},
        MoneyTextCase{"4.35", 435}, MoneyTextCase{",5", 50}, MoneyTextCase{"3.", 300},
        MoneyTextCase{"-2,25", -225}, MoneyTextCase{"9999999999999", 999999999999900},
        // More decimals round half away from zero, exactly where a double
        // would not ("1,005" × 100 is 100.49… in binary).
        MoneyTextCase{"1,005", 101}, MoneyTextCase{"12,345", 1235}, MoneyTextCase{"0,285", 29},
        MoneyTextCase{"0,2849", 28}, MoneyTextCase{"1,004999", 100}, MoneyTextCase{"-1,005", -101},
        MoneyTextCase{"2,995", 300}, MoneyTextCase{"9999999999999,994", 999999999999999},
        // Rounded past the largest amount: it could not be written back as an input.
        MoneyTextCase{"9999999999999,995", std::nullopt},
        // Everything floating point or a loose reader would accept.
        MoneyTextCase{"1e3", std::nullopt}, MoneyTextCase{"1,5e3", std::nullopt},
        MoneyTextCase{"inf", std::nullopt}, MoneyTextCase{"nan", std::nullopt},
        MoneyTextCase{"1.2.3", std::nullopt}, MoneyTextCase{"1.234,50", std::nullopt},
        MoneyTextCase{"", std::nullopt}, MoneyTextCase{" ", std::nullopt},
        MoneyTextCase{".", std::nullopt}, MoneyTextCase{"-", std::nullopt},
        MoneyTextCase{"+5", std::nullopt}, MoneyTextCase{"5 0", std::nullopt},
        MoneyTextCase{"0x10", std::nullopt}, MoneyTextCase{"١٢", std::nullopt},
        MoneyTextCase{"99999999999999", std::nullopt}));

TEST(MoneyText, EveryAmountReadReadsBackFromItsInputText) {
  for (const char16_t *text : {u"9999999999999,99", u"9999999999999,999", u"-9999999999999,995",
                               u"0,005", u"-0,004", u"12,345"}) {
    const std::optional<qint64> minor = readMoneyText(text);
    // Some of these texts are refused and have nothing to write back: "9999999999999,999" rounds
    // up to a fourteen-digit amount.
    if (minor) {
      EXPECT_EQ(readMoneyText(formatMoneyInput(*minor)), minor)
          << QString::fromUtf16(text).toStdString();
    }
  }
}

// Zero is a valid price, while a negative one is refused and not clamped to 0.
TEST(MoneyText, PricesAreNeverNegative) {
  EXPECT_EQ(parseMoneyText(u"12,50"), 1250);
  EXPECT_EQ(parseMoneyText(u"0"), 0);
  EXPECT_EQ(parseMoneyText(u"-1"), std::nullopt);
  EXPECT_EQ(parseMoneyText(u"abc"), std::nullopt);
}

// Prices follow the same digit-based rounding as signed amounts. As a double, 0.285 is slightly
// below its written value and would round to 28, where the digits give 29.
TEST(MoneyText, PricesRoundOnTheWrittenDigits) {
  const std::vector<std::pair<const char16_t *, std::optional<qint64>>> cases = {
      {u"12,5", 1250},
      {u"0,285", 29},
      {u"12,345", 1235},
      {u" 7 ", 700},
      {u"12.344", 1234},
      {u"0,005", 1},
      {u",5", 50},
      {u"3.", 300},
      {u"", std::nullopt},
      {u"-1", std::nullopt},
      {u"abc", std::nullopt},
      {u"1e3", std::nullopt},
      {u"1,2,3", std::nullopt},
      {u"inf", std::nullopt}};
  for (const auto &[text, minor] : cases)
    EXPECT_EQ(parseMoneyText(text), minor) << QString::fromUtf16(text).toStdString();
}

// Thousands are not grouped: 123456789 becomes "1234567,89", since the readers refuse text with
// two separators. Small amounts are padded, so 5 becomes "0,05".
TEST(MoneyText, InputTextHasTwoDecimalsAfterAComma) {
  EXPECT_EQ(formatMoneyInput(1250), QStringLiteral("12,50"));
  EXPECT_EQ(formatMoneyInput(5), QStringLiteral("0,05"));
  EXPECT_EQ(formatMoneyInput(123456789), QStringLiteral("1234567,89"));
  EXPECT_EQ(parseMoneyText(formatMoneyInput(1999)), 1999);
}

}  // namespace
