/*
 * Checks that numbers are written with a language's own digits and grouping, and that localDigits
 * swaps digits inside a longer text without grouping them.
 */
#include "core/i18n/local_digits.h"

#include "printers.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalDigits, CountsTakeTheLanguagesDigitsAndGrouping) {
  struct Case {
    qint64 value;
    const char *language;
    const char *expected;
  };
  // The same 1234 is grouped with a comma in English, a dot in German and Turkish, and the Arabic
  // separator in Arabic. The tr-TR row shows that a tag with a region is accepted.
  for (const Case &c : std::vector<Case>{{5, "en", "5"},
                                         {1234, "en", "1,234"},
                                         {1234, "de", "1.234"},
                                         {1234, "tr-TR", "1.234"},
                                         {12, "ar", "١٢"},
                                         {1234, "ar", "١٬٢٣٤"},
                                         {-3, "en", "-3"}})
    EXPECT_EQ(localNumber(c.value, c.language), QString::fromUtf8(c.expected))
        << c.language << " " << c.value;
  // Times and codes keep their shape: only the digits change.
  EXPECT_EQ(localDigits("07:03 · 1234", "ar"), QString::fromUtf8("٠٧:٠٣ · ١٢٣٤"));
}

}  // namespace
