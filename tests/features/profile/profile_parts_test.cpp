#include "features/profile/language_label.h"
#include "features/profile/user_initials.h"
#include "printers.h"

#include <gtest/gtest.h>

namespace {

TEST(UserInitials, FirstLettersOfTheFirstTwoWordsUpperCased) {
  const struct {
    const char *name;
    const char *initials;
  } cases[] = {
      {"Olivia Owner", "OO"},
      {"  olivia   owner  smith ", "OO"},  // Blanks around and between; the third word is dropped.
      {"wendy", "W"},
      {"", ""},
      {"   ", ""},
      {"ayşe\tçelik", "AÇ"},  // Any whitespace separates; letters beyond ASCII upper-case too.
      {"jean-luc\n picard", "JP"},
      {"ayşe\u00a0çelik", "AÇ"},   // no-break space
      {"山田\u3000太郎", "山太"},  // ideographic space
      {"\xF0\x9D\x92\x9C"
       "lice bob",
       "\xF0\x9D\x92\x9C"
       "B"},  // A letter of two UTF-16 units.
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(userInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials));
  }
}

TEST(LanguageLabel, NamesTheClientsLanguagesAndShowsAnyOtherCodeAsItIs) {
  const struct {
    const char *code;
    const char *label;
  } cases[] = {
      {"tr", "Türkçe"}, {"en", "English"},  {"ar", "العربية"}, {"ja", "日本語"},
      {"nl", "nl"},     {"pt_BR", "pt_BR"}, {"", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(languageLabel(QString::fromUtf8(c.code)), QString::fromUtf8(c.label));
  }
}

}  // namespace
