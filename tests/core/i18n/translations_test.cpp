/*
 * Follows a text from the bundled file to the screen: which language the client starts in, how
 * stored overrides replace texts, and how a language switch or a revision bump reaches listeners.
 * Translations is built on a StateScope over the preferences fixture, so a second scope can play
 * the next start of the client. Signal spies count the changed signals, since an unneeded one
 * would rebuild screens. The end of the file checks the picker flow with a scripted picker and
 * reads real count texts in several languages.
 */
#include "core/i18n/translations.h"
#include "core/i18n/language_picker.h"
#include "core/i18n/layout_direction.h"
#include "core/i18n/supported_languages.h"
#include "core/i18n/translations_revision.h"
#include "core/state/state_scope.h"
#include "core/storage/preferences_store.h"

#include "../storage/preferences_fixture.h"
#include "printers.h"
#include "run_task.h"

#include <QSignalSpy>
#include <QWidget>

#include <deque>

namespace {

Json parsed(const char *text) {
  return Json::parse(text);
}

// One set of overrides with the whole document expected afterwards, so a change in the wrong place
// shows up too.
struct OverrideCase {
  const char *name;
  QMap<QString, QString> overrides;
  Json expected;
};
// googletest finds this by argument type and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const OverrideCase &c, std::ostream *os) {
  *os << c.name;
}

class ApplyTextOverrides : public testing::TestWithParam<OverrideCase> {};

TEST_P(ApplyTextOverrides, ReplacesOnlyExistingTexts) {
  Json file = parsed(R"({"title":"Top","bill":{"title":"Bill","void":{"hint":"Void it"}}})");
  // Changes the document in place.
  applyTextOverrides(file, GetParam().overrides);
  EXPECT_EQ(file, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Overrides, ApplyTextOverrides,
    testing::Values(
        OverrideCase{
            "NestedLeafIsReplaced",
            {{"bill.title", "Check"}, {"bill.void.hint", "Cancel it"}},
            parsed(R"({"title":"Top","bill":{"title":"Check","void":{"hint":"Cancel it"}}})")},
        OverrideCase{
            "TopLevelKeyWithoutDot",
            {{"title", "Head"}},
            parsed(R"({"title":"Head","bill":{"title":"Bill","void":{"hint":"Void it"}}})")},
        OverrideCase{
            "KeyNamingAnObjectChangesNothing",
            {{"bill.void", "x"}, {"bill", "y"}},
            parsed(R"({"title":"Top","bill":{"title":"Bill","void":{"hint":"Void it"}}})")},
        OverrideCase{
            "AbsentLeafOrPathChangesNothing",
            {{"bill.total", "x"}, {"menu.title", "y"}, {"bill.title.more", "z"}},
            parsed(R"({"title":"Top","bill":{"title":"Bill","void":{"hint":"Void it"}}})")},
        OverrideCase{
            "EmptyTextKeepsTheFileText",
            {{"bill.title", ""}},
            parsed(R"({"title":"Top","bill":{"title":"Bill","void":{"hint":"Void it"}}})")}),
    [](const auto &info) { return std::string(info.param.name); });

struct StartCase {
  const char *name;
  // Empty when no language was stored, which lets the system locale decide.
  std::optional<QString> saved;
  QString system;
  QString expected;
};
void PrintTo(const StartCase &c, std::ostream *os) {
  *os << c.name;
}

class StartLanguage : public testing::TestWithParam<StartCase> {};

TEST_P(StartLanguage, FollowsSavedThenSystemThenTurkish) {
  EXPECT_EQ(startLanguage(GetParam().saved, GetParam().system), GetParam().expected);
}

// A system locale is cut to its language, so pt_BR gives pt. Italian is not supported and C names
// no language, so both end at tr.
INSTANTIATE_TEST_SUITE_P(
    Locales, StartLanguage,
    testing::Values(StartCase{"SavedEnglish", QString("en"), "de_DE", "en"},
                    StartCase{"SystemBrazilianPortuguese", std::nullopt, "pt_BR", "pt"},
                    StartCase{"SystemItalianFallsToTurkish", std::nullopt, "it_IT", "tr"},
                    StartCase{"SystemArabic", std::nullopt, "ar_EG", "ar"},
                    StartCase{"NoLocaleAtAll", std::nullopt, "C", "tr"}),
    [](const auto &info) { return std::string(info.param.name); });

class TranslationsTest : public PreferencesFixture {};

TEST_F(TranslationsTest, SavedLocaleWinsOverTheSystem) {
  // Stored before Translations is built, so that it is there when the start language is chosen.
  storeRaw("locale", "en");
  StateScope scope;
  Translations translations(scope, "ja_JP");
  EXPECT_EQ(translations.locale(), "en");
  EXPECT_EQ(translations.text(TextKey(u"common.back")), "Back");
}

TEST_F(TranslationsTest, MissingKeyShowsTheKeyAndNamedArgumentsFill) {
  StateScope scope;
  Translations translations(scope, "en_GB");
  EXPECT_FALSE(translations.has(TextKey(u"nowhere.to_be_found")));
  EXPECT_EQ(translations.text(TextKey(u"nowhere.to_be_found")), "nowhere.to_be_found");
  // The value for minutes is itself the text {seconds}. It must stay as it is although seconds is
  // given as 5, so filled values are not searched for placeholders again.
  EXPECT_EQ(translations.text(TextKey(u"errors.rate_limited"),
                              {{"minutes", "{seconds}"}, {"seconds", "5"}}),
            "Too many attempts. Try again in {seconds} min.");
}

TEST_F(TranslationsTest, SwitchingLanguageRetranslatesAndSavesIt) {
  StateScope scope;
  Translations translations(scope, "en_US");
  QSignalSpy changed(&translations, &Translations::changed);

  // Choosing the language already shown sends no signal and stores nothing, so a client that
  // follows the system locale keeps following it.
  translations.setAppLocale("en");
  EXPECT_EQ(changed.count(), 0);
  EXPECT_FALSE(storedKeys().contains("locale"));

  translations.setAppLocale("de");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(translations.text(TextKey(u"common.back")), "Zurück");
  // A new scope reads the preferences afresh, as the next start would; the stored de then wins
  // over the system's en_US.
  StateScope nextRun;
  EXPECT_EQ(Translations(nextRun, "en_US").locale(), "de");
}

TEST_F(TranslationsTest, ArabicTurnsWindowsRightToLeft) {
  StateScope scope;
  Translations translations(scope, "en_US");
  QWidget window;
  // Sets the direction for the current language at once and again after each switch, as the steps
  // below show.
  followLayoutDirection(translations, &window);
  EXPECT_EQ(window.layoutDirection(), Qt::LeftToRight);
  translations.setAppLocale("ar");
  EXPECT_EQ(window.layoutDirection(), Qt::RightToLeft);
  translations.setAppLocale("fr");
  EXPECT_EQ(window.layoutDirection(), Qt::LeftToRight);
}

TEST_F(TranslationsTest, NewOverridesShowAfterTheRevisionBump) {
  StateScope scope;
  Translations translations(scope, "en_US");
  // The key common names a group of texts rather than a text, so its override must leave
  // common.back untouched below.
  scope.read<PreferencesStore>().writeTextOverrides(
      "en", {{"common.retry", "Try again"}, {"common", "x"}});
  // Storing overrides alone does not refresh texts that are already loaded.
  EXPECT_EQ(translations.text(TextKey(u"common.retry")), "Retry");

  QSignalSpy changed(&translations, &Translations::changed);
  // The bump makes Translations read the overrides again, and because a text differs, changed is
  // sent once.
  scope.read<TranslationsRevision>().bumpTranslationsRevision();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(translations.text(TextKey(u"common.retry")), "Try again");
  EXPECT_EQ(translations.text(TextKey(u"common.back")), "Back");
}

// The server's overrides come again unchanged (a new version of other settings): screens that
// follow the texts must not be rebuilt for nothing.
TEST_F(TranslationsTest, ARevisionBumpWithTheSameTextsChangesNothing) {
  StateScope scope;
  Translations translations(scope, "en_US");
  scope.read<PreferencesStore>().writeTextOverrides("en", {{"common.retry", "Try again"}});
  scope.read<TranslationsRevision>().bumpTranslationsRevision();
  // Created after the first bump, so it counts only what the second, identical write sets off.
  QSignalSpy changed(&translations, &Translations::changed);
  scope.read<PreferencesStore>().writeTextOverrides("en", {{"common.retry", "Try again"}});
  scope.read<TranslationsRevision>().bumpTranslationsRevision();
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(translations.text(TextKey(u"common.retry")), "Try again");
}

// Answers the picker with queued choices; may close the view while the picker is open.
class FakePicker : public OptionPicker {
 public:
  // Each call of pick takes one answer from the front, so a test must queue at least as many
  // answers as it opens pickers; an empty optional stands for a cancelled choice.
  std::deque<std::optional<int>> answers;
  // Must point to a widget made with new, since pick deletes it.
  QWidget *closeWhileOpen = nullptr;
  QString shownTitle;
  QStringList shownOptions;
  // Starts at -1, which is no valid index, so a picker that was never opened can be told from one
  // with the first option selected.
  int shownSelected = -1;

  QCoro::Task<std::optional<int>> pick(QWidget *, QString title, QStringList options,
                                       int selected) override {
    shownTitle = title;
    shownOptions = options;
    shownSelected = selected;
    // exchange clears the pointer as it hands it over, so the widget is deleted once and later
    // calls delete a null pointer, which does nothing.
    delete std::exchange(closeWhileOpen, nullptr);
    const std::optional<int> answer = answers.front();
    answers.pop_front();
    co_return answer;
  }
};

TEST_F(TranslationsTest, PickedLanguageBecomesCurrent) {
  StateScope scope;
  Translations translations(scope, "es_ES");
  QWidget view;
  FakePicker picker;
  // Index 7 is German in the list of languages; the empty answer cancels the second round.
  picker.answers = {7, std::nullopt};

  testing_support::runTask(pickLanguage(&view, picker, translations));
  EXPECT_EQ(picker.shownTitle, "Idioma");
  // An ASSERT, because reading entry 3 of a shorter list would be out of bounds.
  ASSERT_EQ(picker.shownOptions.size(), 10);
  EXPECT_EQ(picker.shownOptions.at(3), "العربية");
  // The current language is marked when the picker opens: Spanish at index 2 here, and German at 7
  // in the second round.
  EXPECT_EQ(picker.shownSelected, 2);
  EXPECT_EQ(translations.locale(), "de");

  testing_support::runTask(pickLanguage(&view, picker, translations));
  EXPECT_EQ(picker.shownSelected, 7);
  // A cancelled picker leaves the language as it was.
  EXPECT_EQ(translations.locale(), "de");
}

TEST_F(TranslationsTest, PickAfterTheViewClosedChangesNothing) {
  StateScope scope;
  Translations translations(scope, "en_US");
  FakePicker picker;
  auto *view = new QWidget;
  // The picker deletes the view while the choice is open, so the test must not delete or use it
  // afterwards.
  picker.closeWhileOpen = view;
  // An answer still arrives after the view is gone; pickLanguage has to notice that and drop it.
  picker.answers = {0};
  testing_support::runTask(pickLanguage(view, picker, translations));
  EXPECT_EQ(translations.locale(), "en");
}

}  // namespace

namespace {

// The key is UTF-16 text so it can sit in a plain table; it is made into a TextKey at run time.
struct CountCase {
  const char *language;
  const char16_t *key;
  TextArgs args;
  const char *expected;
};

// The counts of the table-service screens read in each language's own plural forms and digits.
TEST(TableServiceCounts, ReadInTheLanguagesPluralForms) {
  // Builds the arguments for the rows whose only argument is n.
  const auto n = [](int count) { return TextArgs{{QStringLiteral("n"), QString::number(count)}}; };
  // Arabic spells out one and two without a digit, then uses different nouns for 3, 11 and 100.
  // Russian needs three forms for 2, 5 and 21, where 21 reads like 1. English rows with a count of
  // 1 catch texts that would otherwise say 1 items.
  const CountCase cases[] = {
      {"en", u"order.items", n(1), "1 item"},
      {"en", u"order.items", n(2), "2 items"},
      {"en", u"order.open_cart", n(1), "Open cart, 1 item"},
      {"en", u"order.leave_body", n(1), "1 item in the cart will be removed."},
      {"en", u"bill.guests", n(1), "1 guest"},
      {"en", u"floor.seats", n(1), "1 seat"},
      {"en", u"floor.attention", {{"n", "1"}, {"m", "90"}}, "1 table open longer than 90 min"},
      {"en",
       u"floor.summary",
       {{"busy", "1"}, {"all", "1"}, {"total", "₺5"}},
       "1 of 1 table busy · ₺5"},
      {"en", u"kitchen.ticket_label", {{"table", "A1"}, {"min", "1"}}, "Table A1, 1 minute"},
      {"ar", u"order.items", n(1), "عنصر واحد"},
      {"ar", u"order.items", n(2), "عنصران"},
      {"ar", u"order.items", n(3), "٣ عناصر"},
      {"ar", u"order.items", n(11), "١١ عنصرًا"},
      {"ar", u"order.items", n(100), "١٠٠ عنصر"},
      // Counts take the digits Arabic amounts and times are written in.
      {"ar", u"bill.opened", {{"time", "x"}, {"min", "12"}}, "فُتحت x، ١٢ د"},
      // So do the figures written into a text, beside the counts of the same screen.
      {"ar", u"history.last_7_days", {}, "آخر ٧ أيام"},
      {"ar", u"reports.last_30_days", {}, "آخر ٣٠ يومًا"},
      {"ru", u"bill.guests", n(2), "2 гостя"},
      {"ru", u"bill.guests", n(5), "5 гостей"},
      {"ru", u"bill.guests", n(21), "21 гость"},
      {"de", u"bill.guests", n(1), "1 Gast"},
      {"fr", u"floor.seats", n(1), "1 place"},
  };
  StateScope scope;
  // One Translations serves all rows and is switched from language to language, so each row also
  // relies on the switch reloading the texts.
  Translations &t = scope.read<Translations>();
  for (const CountCase &c : cases) {
    t.setAppLocale(QString::fromLatin1(c.language));
    // Both sides are compared as UTF-8 strings, so a failure prints readable text.
    EXPECT_EQ(t.text(TextKey::composed(QString::fromUtf16(c.key)), c.args).toStdString(),
              c.expected)
        << c.language << " " << QString::fromUtf16(c.key).toStdString();
  }
}

}  // namespace
