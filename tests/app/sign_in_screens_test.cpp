/*
 * Drives the login, two-factor and change-password screens through their widgets and checks what
 * they show, what they send and which auth state follows. A test first brings auth() to the state
 * its screen is for, then builds the screen on the fixture's shared scope, so the order of these
 * two steps matters. Work started from a widget is awaited with waitUntil, while calls made
 * directly on auth() run to their end in runTask. The requests listed by sent() then prove that a
 * step went out once, or not at all.
 */
#include "app_fixture.h"
#include "core/i18n/translations.h"
#include "core/storage/token_store.h"
#include "design/glass_back_button.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "features/auth_screens/change_password_screen.h"
#include "features/auth_screens/login_screen.h"
#include "features/auth_screens/totp_screen.h"
#include "printers.h"
#include "screen_check.h"
#include "tab_walk.h"
#include "totp.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using app_testing::kWaiter;
using app_testing::kWaiterPassword;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

class SignInScreensTest : public app_testing::AppFixture {};

TEST_F(SignInScreensTest, EnterTwiceSendsOneLoginAndAFailureEmptiesOnlyThePassword) {
  auth();
  LoginScreen screen(scope, picker);
  EXPECT_TRUE(screen.showsTenantField());
  EXPECT_FALSE(screen.errorText());
  screen.tenantField()->setText(QStringLiteral("demo"));
  screen.emailField()->setText(kWaiter);
  screen.passwordField()->setText(QStringLiteral("wrong-password"));
  // Both presses come before the wait below, so the second one arrives while the first login is
  // still running. The screen has to turn busy within the first key press; if it did so only
  // later, a second request would go out.
  QTest::keyClick(screen.passwordField()->input(), Qt::Key_Return);
  QTest::keyClick(screen.passwordField()->input(), Qt::Key_Return);
  EXPECT_TRUE(screen.isBusy());
  EXPECT_FALSE(screen.submitButton()->isTapEnabled());
  ASSERT_TRUE(waitUntil([&] { return !screen.isBusy(); }));
  // Counted only after the busy state ends, so a second login sent while the first was running
  // would show here.
  EXPECT_EQ(sent("POST", "/auth/login").size(), 1u);
  // The server's "invalid_credentials" has a text of its own, not the generic one.
  EXPECT_EQ(screen.errorText(),
            scope.read<Translations>().text(TextKey(u"errors.invalid_credentials")));
  EXPECT_NE(screen.errorText(), scope.read<Translations>().text(TextKey(u"errors.generic")));
  EXPECT_EQ(screen.passwordField()->text(), "");
  EXPECT_EQ(screen.tenantField()->text(), "demo");
  EXPECT_EQ(screen.emailField()->text(), kWaiter);
  EXPECT_TRUE(screen.submitButton()->isTapEnabled());
}

// The failure line grows the panel downwards; what the user was looking at stays put.
TEST_F(SignInScreensTest, TheFormStaysInPlaceWhenTheErrorLineAppears) {
  auth();
  // The window owns the screen and is destroyed at the end of the test, before the fixture's scope
  // that the screen was built on.
  QWidget window;
  window.resize(1280, 800);
  auto *screen = new LoginScreen(scope, picker, &window);
  screen->setGeometry(window.rect());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // Gives pending layout work a turn of the event loop, so that the position measured next is the
  // settled one.
  QTest::qWait(20);
  // Measured in window coordinates, so a shift of any container between the field and the window
  // counts as well, not just one inside its direct parent.
  const auto top = [&] { return screen->emailField()->mapTo(&window, QPoint(0, 0)).y(); };
  const int before = top();
  screen->tenantField()->setText(QStringLiteral("demo"));
  screen->emailField()->setText(kWaiter);
  screen->passwordField()->setText(QStringLiteral("wrong-password"));
  // Awaiting submit() directly means the failure is already set when the next line reads it; no
  // polling is needed.
  runTask(screen->submit());
  ASSERT_TRUE(screen->errorText());
  QTest::qWait(20);
  EXPECT_EQ(top(), before);
  // Still centred: as much room above the column as below its steady part.
  EXPECT_GT(before, 150);
}

TEST_F(SignInScreensTest, RememberedTenantShowsAsTextUntilChanged) {
  // The slug has to be stored before auth() and the screen come up, because the screen decides
  // between text and field without any further call.
  runTask(tokens->writeTenantSlug(QStringLiteral("demo")));
  auth();
  LoginScreen screen(scope, picker);
  EXPECT_FALSE(screen.showsTenantField());
  // isHidden() rather than isVisible(): the screen itself is never shown here, so isVisible()
  // would be false for the field in both states.
  EXPECT_TRUE(screen.tenantField()->isHidden());
  emit screen.changeTenantButton()->tapped();
  EXPECT_TRUE(screen.showsTenantField());
  EXPECT_FALSE(screen.tenantField()->isHidden());
  // The remembered slug stays in the field as a starting value, so a change begins from "demo" and
  // not from an empty field.
  EXPECT_EQ(screen.tenantField()->text(), "demo");
}

TEST_F(SignInScreensTest, SignOutNoticesShowAsErrorOrInformation) {
  runTask(auth().accountDeleted());
  {
    // The block destroys this screen before the auth state moves on, so each screen in the test is
    // built on exactly one notice.
    LoginScreen screen(scope, picker);
    EXPECT_FALSE(screen.errorText());
    ASSERT_TRUE(screen.infoText());
    // Differing from the raw key shows that the notice went through the translations. The ASSERT
    // before it is needed, as dereferencing an empty optional is undefined.
    EXPECT_NE(*screen.infoText(), "auth.notice.account_deleted");
  }
  // login() yields no value on success and an error otherwise. Signing in between the two notices
  // also shows that the first one does not linger: the second screen has no information text.
  ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), kWaiter, kWaiterPassword)), std::nullopt);
  runTask(auth().expire(QStringLiteral("session_expired")));
  LoginScreen screen(scope, picker);
  EXPECT_FALSE(screen.infoText());
  ASSERT_TRUE(screen.errorText());
  EXPECT_NE(*screen.errorText(), "auth.notice.session_expired");
}

TEST_F(SignInScreensTest, PastedCodeKeepsItsDigitsAndTheSixthDigitSends) {
  // For this account a correct password is only the first step: login() reports no error, yet the
  // state becomes AuthTotpRequired instead of AuthSignedIn.
  ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), QStringLiteral("secure@demo.example"),
                                 QStringLiteral("secure-demo-pass"))),
            std::nullopt);
  ASSERT_TRUE(std::holds_alternative<AuthTotpRequired>(auth().value()));
  TotpScreen screen(scope);
  EXPECT_EQ(TotpScreen::filterCode(QStringLiteral("12 34 56")), "123456");
  EXPECT_EQ(TotpScreen::filterCode(QStringLiteral("1a2-3")), "123");

  // A wrong code, pasted with spaces: sent as digits, then the field empties for the next try.
  QGuiApplication::clipboard()->setText(QStringLiteral("12 34 56"));
  // The pasted text has eight characters for six digits. Cutting it to six before filtering would
  // leave "12 34 ", which is only 1234, so the filter has to see the whole text. No button is
  // tapped; reaching six digits sends the code.
  screen.codeField()->input()->paste();
  // Both conditions are needed: before the request starts the screen is not busy either, so
  // waiting for that alone could end too early.
  ASSERT_TRUE(waitUntil([&] { return !sent("POST", "/auth/totp").empty() && !screen.isBusy(); }));
  EXPECT_EQ(sent("POST", "/auth/totp")[0].body["code"], "123456");
  EXPECT_EQ(screen.errorText(),
            scope.read<Translations>().text(TextKey(u"errors.invalid_totp_code")));
  EXPECT_EQ(screen.codeField()->text(), "");

  // Typing: five digits wait, the sixth sends without a tap.
  const QString code = totp::code(*totp::decodeBase32(QStringLiteral("JBFHX9CSUMMI2IFV")),
                                  QDateTime::currentSecsSinceEpoch());
  // left(5) and mid(5) split the six-digit code, so the state just before the last digit can be
  // checked.
  QTest::keyClicks(screen.codeField()->input(), code.left(5));
  EXPECT_FALSE(screen.verifyButton()->isTapEnabled());
  // The one request is still the pasted code from above; five digits have added none.
  EXPECT_EQ(sent("POST", "/auth/totp").size(), 1u);
  QTest::keyClicks(screen.codeField()->input(), code.mid(5));
  ASSERT_TRUE(waitUntil([&] { return std::holds_alternative<AuthSignedIn>(auth().value()); }));
  EXPECT_EQ(sent("POST", "/auth/totp").size(), 2u);
}

TEST_F(SignInScreensTest, ThrottledSignInAndCodeShowTheWaitInTheForm) {
  // The server holds an account back for 15 minutes after five wrong guesses.
  const QString waitText = scope.read<Translations>().text(TextKey(u"errors.rate_limited"),
                                                           {{"minutes", QStringLiteral("15")}});
  // If both texts were equal, finding the wait text in the form would not tell a throttled answer
  // from any other failure.
  ASSERT_NE(waitText, scope.read<Translations>().text(TextKey(u"errors.generic")));
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(runTask(auth().login(QStringLiteral("demo"), kWaiter, QStringLiteral("guess"))));
  {
    LoginScreen screen(scope, picker);
    screen.tenantField()->setText(QStringLiteral("demo"));
    screen.emailField()->setText(kWaiter);
    // The password is the right one this time, so the refusal can only come from the five guesses
    // before it.
    screen.passwordField()->setText(kWaiterPassword);
    QTest::keyClick(screen.passwordField()->input(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !screen.isBusy(); }));
    EXPECT_EQ(screen.errorText(), waitText);
    EXPECT_TRUE(std::holds_alternative<AuthSignedOut>(auth().value()));
  }

  // Wrong codes add up across sign-ins: four on one step, the fifth after signing in again.
  const auto signInSecure = [&] {
    // Passes the password step and stops at the code step. It is used twice, so that wrong codes
    // can be spread over two sign-ins.
    return runTask(auth().login(QStringLiteral("demo"), QStringLiteral("secure@demo.example"),
                                QStringLiteral("secure-demo-pass")));
  };
  ASSERT_EQ(signInSecure(), std::nullopt);
  const QByteArray secret = *totp::decodeBase32(QStringLiteral("JBFHX9CSUMMI2IFV"));
  const QString code = totp::code(secret, QDateTime::currentSecsSinceEpoch());
  // Picks a code that differs from the current one. If that is "482913" the wrong one is "000000";
  // only when it happens to be "000000" itself is "111111" taken.
  const QString wrong =
      code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(runTask(auth().verifyTotp(wrong)));
  // Leaves the code step with four wrong codes counted. If the count belonged to a single sign-in,
  // the one wrong code after the next login would be the first again and the right code would
  // pass.
  runTask(auth().backToLogin());
  ASSERT_EQ(signInSecure(), std::nullopt);
  ASSERT_TRUE(runTask(auth().verifyTotp(wrong)));
  TotpScreen screen(scope);
  // A code computed as the right one is typed, so the wait text cannot be mistaken for the answer
  // to a wrong guess.
  QTest::keyClicks(screen.codeField()->input(), code);
  // Six requests: four wrong codes, one more after the second sign-in, and the one just typed.
  ASSERT_TRUE(
      waitUntil([&] { return sent("POST", "/auth/totp").size() == 6 && !screen.isBusy(); }));
  EXPECT_EQ(screen.errorText(), waitText);
  // A throttled code leaves the user on the code step; the sign-in is not thrown away.
  EXPECT_TRUE(std::holds_alternative<AuthTotpRequired>(auth().value()));
}

TEST_F(SignInScreensTest, CodeHintShowsInTheFocusedEmptyField) {
  ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), QStringLiteral("secure@demo.example"),
                                 QStringLiteral("secure-demo-pass"))),
            std::nullopt);
  TotpScreen screen(scope);
  screen.resize(600, 700);
  screen.show();
  // Keyboard focus needs an active window, and activation arrives asynchronously, hence the wait
  // for hasFocus() before anything is checked.
  screen.activateWindow();
  QLineEdit *input = screen.codeField()->input();
  ASSERT_TRUE(waitUntil([&] { return input->hasFocus(); }));
  // A centred line edit paints no placeholder while it has the focus, so the hint is ours.
  EXPECT_TRUE(screen.codeHint()->isVisible());
  // Six dots, one for each digit of the code.
  EXPECT_EQ(screen.codeHint()->text(), "••••••");
  // The hint covers the input's whole area, so its dots can be placed where the typed digits will
  // appear.
  EXPECT_EQ(screen.codeHint()->geometry(), input->rect());
  // isVisible() only reports the widget's flag. Comparing the field painted with and without the
  // hint proves that the dots really reach the screen and are not covered by something else.
  const QImage withHint = screen.codeField()->grab().toImage();
  screen.codeHint()->hide();
  EXPECT_NE(screen.codeField()->grab().toImage(), withHint);
  // Undoes the hide() above; otherwise the check after typing would pass without the screen having
  // hidden anything.
  screen.codeHint()->show();

  QTest::keyClicks(input, QStringLiteral("4"));
  EXPECT_FALSE(screen.codeHint()->isVisible());
  QTest::keyClick(input, Qt::Key_Backspace);
  EXPECT_TRUE(screen.codeHint()->isVisible());
}

TEST_F(SignInScreensTest, PasswordRulesOpenTheButtonAtTenCharacters) {
  ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), QStringLiteral("newbie@demo.example"),
                                 QStringLiteral("newbie-demo-pass"))),
            std::nullopt);
  ChangePasswordScreen screen(scope);
  // This account has to replace a temporary password, and for it the screen offers a way back; a
  // change from the profile does not.
  EXPECT_FALSE(screen.backButton()->isHidden());
  EXPECT_EQ(screen.currentField()->input()->placeholderText(),
            scope.read<Translations>().text(TextKey(u"auth.change.temporary")));
  QTest::keyClicks(screen.currentField()->input(), QStringLiteral("newbie-demo-pass"));
  // Empty, the new password holds only the e-mail rule: it names nothing.
  EXPECT_FALSE(screen.ruleHolds(0));
  // The indexes follow the order of the rules: 0 is the length of at least ten characters, 1 keeps
  // the e-mail's name out, 2 wants both entries of the new password to match.
  EXPECT_TRUE(screen.ruleHolds(1));
  // Two empty fields are equal, but the match rule still does not hold until something has been
  // typed.
  EXPECT_FALSE(screen.ruleHolds(2));

  QTest::keyClicks(screen.newField()->input(), QStringLiteral("abcdefghi"));
  QTest::keyClicks(screen.repeatField()->input(), QStringLiteral("abcdefghi"));
  // "abcdefghi" has nine characters, one short of the limit, so only the length rule fails and it
  // alone keeps the button shut.
  EXPECT_FALSE(screen.ruleHolds(0));
  EXPECT_TRUE(screen.ruleHolds(2));
  EXPECT_FALSE(screen.submitButton()->isTapEnabled());

  // keyClicks() appends, giving "abcdefghij" with ten characters. The repeat field still has nine,
  // so the match breaks until it gets the same letter.
  QTest::keyClicks(screen.newField()->input(), QStringLiteral("j"));
  EXPECT_FALSE(screen.ruleHolds(2));
  QTest::keyClicks(screen.repeatField()->input(), QStringLiteral("j"));
  EXPECT_TRUE(screen.ruleHolds(0));
  EXPECT_TRUE(screen.ruleHolds(1));
  EXPECT_TRUE(screen.ruleHolds(2));
  EXPECT_TRUE(screen.submitButton()->isTapEnabled());
}

TEST_F(SignInScreensTest, ChangeFromTheProfileHasNoBackAndAsksForTheCurrentPassword) {
  ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), kWaiter, kWaiterPassword)), std::nullopt);
  ChangePasswordScreen screen(scope);
  EXPECT_TRUE(screen.backButton()->isHidden());
  EXPECT_EQ(screen.currentField()->input()->placeholderText(),
            scope.read<Translations>().text(TextKey(u"auth.change.current")));
  // The e-mail's name ("waiter") in the new password breaks a rule.
  QTest::keyClicks(screen.newField()->input(), QStringLiteral("my-waiter-pass"));
  // "my-waiter-pass" has 14 characters, so the length rule holds and the failure below comes from
  // the name alone.
  EXPECT_TRUE(screen.ruleHolds(0));
  EXPECT_FALSE(screen.ruleHolds(1));
}

// Each sign-in screen reads in every theme, glass level, direction and width.
// Tab walks the sign-in forms in the order they read, mirrored for right-to-left languages.
TEST_F(SignInScreensTest, TabFollowsTheReadingOrder) {
  auth();
  Translations &translations = scope.read<Translations>();
  // Runs one screen through both languages. make builds it as a child of the given window, and
  // startOf names the input from which the tab walk sets out.
  auto check = [&](const char *what, const std::function<QWidget *(QWidget *)> &make,
                   const std::function<QWidget *(QWidget *)> &startOf) {
    for (const char *language : {"en", "ar"}) {
      // The language comes first: the window takes its direction from it, and the screen is then
      // built with both in place. The last pass leaves the app in Arabic, which the next check()
      // resets on its first pass.
      translations.setAppLocale(QString::fromLatin1(language));
      QWidget window;
      window.setLayoutDirection(translations.layoutDirection());
      window.resize(1280, 800);
      QWidget *screen = make(&window);
      screen->setGeometry(window.rect());
      window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
      QTest::qWait(20);
      const QList<QWidget *> cycle = tab_walk::walk(screen, startOf(screen));
      // A walk stuck on one or two widgets could hardly break the reading order, so a minimum
      // length keeps the next check from passing on nothing.
      EXPECT_GE(cycle.size(), 3) << what << " " << language;
      // An empty text means that no break was found; otherwise it is what the failure prints.
      EXPECT_EQ(tab_walk::readingBreak(screen, cycle).toStdString(), "") << what << " " << language;
    }
  };
  check(
      "login", [&](QWidget *parent) { return new LoginScreen(scope, picker, parent); },
      [](QWidget *screen) { return static_cast<LoginScreen *>(screen)->emailField()->input(); });
  ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), QStringLiteral("newbie@demo.example"),
                                 QStringLiteral("newbie-demo-pass"))),
            std::nullopt);
  check(
      "change password", [&](QWidget *parent) { return new ChangePasswordScreen(scope, parent); },
      [](QWidget *screen) {
        // The cast is unchecked and holds only because the factory passed beside it builds this
        // very type; the two lambdas have to change together.
        return static_cast<ChangePasswordScreen *>(screen)->newField()->input();
      });
  // The next account needs a sign-in of its own, so the current session is ended first.
  runTask(auth().logout());
  ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), QStringLiteral("secure@demo.example"),
                                 QStringLiteral("secure-demo-pass"))),
            std::nullopt);
  check(
      "two-factor", [&](QWidget *parent) { return new TotpScreen(scope, parent); },
      [](QWidget *screen) { return static_cast<TotpScreen *>(screen)->codeField()->input(); });
}

TEST_F(SignInScreensTest, SignInScreensPassTheScreenCheck) {
  auth();
  screen_check::CheckOptions options{.translations = &scope.read<Translations>(), .prepare = {}};
  using screen_check::checkScreen;
  using screen_check::ScreenLook;
  // Failures of all three screens are gathered and checked once at the end, so a problem in the
  // login does not hide those in the other two.
  QStringList failures =
      checkScreen([&](const ScreenLook &) { return new LoginScreen(scope, picker); }, options);
  ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), QStringLiteral("newbie@demo.example"),
                                 QStringLiteral("newbie-demo-pass"))),
            std::nullopt);
  failures << checkScreen([&](const ScreenLook &) { return new ChangePasswordScreen(scope); },
                          options);
  runTask(auth().logout());
  ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), QStringLiteral("secure@demo.example"),
                                 QStringLiteral("secure-demo-pass"))),
            std::nullopt);
  failures << checkScreen([&](const ScreenLook &) { return new TotpScreen(scope); }, options);
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
