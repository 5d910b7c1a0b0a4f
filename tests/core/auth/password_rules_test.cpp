/*
 * Runs PasswordRules over pairs of password and e-mail, comparing each rule and the combined
 * verdict, then checks the upper length limit.
 */
#include "core/auth/password_rules.h"

#include <gtest/gtest.h>

namespace {

struct RuleCase {
  const char *password;
  const char *email;
  bool length;
  bool emailName;
  bool valid;
};

TEST(PasswordRulesTest, LengthAndEmailNameRules) {
  // The e-mail's name is matched without regard to case: "Bobby" is found in "my-BOBBY-pass",
  // which fails although its 13 characters are enough.
  const RuleCase cases[] = {
      {"123456789", "ann@x.io", false, true, false},
      {"1234567890", "ann@x.io", true, true, true},
      {"has-ann-inside", "ann@x.io", true, true, true},  // a name of 3 is not tested
      {"my-BOBBY-pass", "Bobby@x.io", true, false, false},
      {"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600"
       "\U0001F600",
       "z@x.io", true, true, true},  // ten code points, twenty UTF-16 units
  };
  for (const RuleCase &c : cases) {
    const PasswordRules rules(QString::fromUtf8(c.password), QString::fromUtf8(c.email));
    EXPECT_EQ(rules.length, c.length) << c.password;
    EXPECT_EQ(rules.emailName, c.emailName) << c.password;
    EXPECT_EQ(rules.valid(), c.valid) << c.password;
  }
  // The upper limit is inclusive: 128 characters pass and 129 do not.
  EXPECT_FALSE(PasswordRules(QString(129, QLatin1Char('a')), QStringLiteral("z@x.io")).valid());
  EXPECT_TRUE(PasswordRules(QString(128, QLatin1Char('a')), QStringLiteral("z@x.io")).valid());
}

}  // namespace
