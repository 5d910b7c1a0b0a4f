/*
 * Drives the two-factor page in a real window against the development server: turning the
 * protection on, signing in with a code, turning it off and the failures in between. The page
 * tests sign in first, open the page and then tap, type and paste, checking both what the page
 * shows and what the request log holds. Answers arrive asynchronously, so a step waits for the
 * state it needs before it touches the widgets of that state. Panels come and go with the state,
 * which is why they are asked of the screen again after a change. The number title of a set-up
 * step is checked apart, without a server.
 */
#include "features/security/security_screen.h"

#include "core/navigation/navigator.h"
#include "design/glass_back_button.h"
#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/kit_text.h"
#include "design/page_scaffold.h"
#include "features/common/qr_code_view.h"
#include "features/security/one_time_code_field.h"
#include "features/security/security_error_banner.h"
#include "features/security/setup_step_title.h"
#include "features/security/two_factor_disable_panel.h"
#include "features/security/two_factor_setup_panel.h"
#include "features/security/two_factor_status_card.h"
#include "printers.h"
#include "screen_check.h"
#include "security_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// Takes the links QDesktopServices would hand to other programs.
class LinkCatcher : public QObject {
  Q_OBJECT
 public:
  // Kept in order of arrival; its size shows whether a refused link got out after all.
  QList<QUrl> opened;
 public slots:
  // QDesktopServices calls this by its name, given as "open" at registration, so it has to stay a
  // slot that takes one QUrl.
  void open(const QUrl &url) { opened << url; }
};

// Counts the pops a page asks of the router it sits in.
class PopCounter : public Navigator {
 public:
  using Navigator::Navigator;
  int pops = 0;
  bool push(AppRoute, const RouteArgs &) override { return true; }
  // Reports success without removing anything, so the page stays in the window and its button can
  // be tapped a second time.
  bool pop() override {
    ++pops;
    return true;
  }
  void popToFirst() override {}
  void replaceStack(const QList<AppRoute> &) override {}
  AppRoute topRoute() const override { return AppRoute::SecurityRoute; }
};

class SecurityScreenTest : public SecurityFixture {
 protected:
  // The status card is null until the status has been read, so the wait comes before any use of
  // it. The window owns the returned page, and the next show() deletes it: pointers to an earlier
  // page are dead after a second call.
  SecurityScreen *openPage() {
    auto *screen = show(new SecurityScreen(scope));
    EXPECT_TRUE(waitUntil([screen] { return screen->statusCard() != nullptr; }));
    return screen;
  }
  // Form A to the set-up panel with the right password.
  void startSetup(SecurityScreen *screen) {
    // Typing adds to what the field already holds, so the field must be empty on entry. The first
    // test clears its refused password for this reason.
    type(screen->startPasswordField()->input(), QString::fromLatin1(kManagerPassword));
    tap(screen->startButton());
    // A failed assertion ends only this helper, not the test that called it.
    ASSERT_TRUE(waitUntil([screen] { return screen->setupPanel() != nullptr; }));
  }
  // Takes out the blanks of the grouped display, which gives the raw secret that nextCode() can
  // decode. The set-up panel must be on screen.
  static QString shownSecret(SecurityScreen *screen) {
    return screen->setupPanel()->secretText()->text().remove(u' ');
  }
  size_t sentCount(const char *method, const char *path) { return sent(method, path).size(); }
};

TEST(SetupStepTitleTest, TheTitleKeepsClearOfTheNumberInBothDirections) {
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    QWidget window;
    window.setLayoutDirection(direction);
    auto *step = new SetupStepTitle(1, QStringLiteral("Scan the code"), &window);
    window.resize(300, 60);
    step->setGeometry(0, 0, 300, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect title = step->findChild<KitText *>()->geometry();
    // The title may not enter these 38 pixels on the side of the number. In the 300 wide step it
    // starts at 38 or later from left to right, and ends at 261 or earlier from right to left: 300
    // - 1 - 38, as QRect::right() is the last pixel inside.
    const int circleRoom = 26 + 12;
    if (direction == Qt::RightToLeft)
      EXPECT_LE(title.right(), step->width() - 1 - circleRoom) << "under the number on the right";
    else
      EXPECT_GE(title.left(), circleRoom) << "under the number on the left";
    // A change of direction afterwards moves the room too.
    window.setLayoutDirection(direction == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft);
    // The new layout is worked out while events are handled, so the geometry is read only after
    // they have run.
    QCoreApplication::processEvents();
    const QRect turned = step->findChild<KitText *>()->geometry();
    if (direction == Qt::RightToLeft)
      EXPECT_GE(turned.left(), circleRoom);
    else
      EXPECT_LE(turned.right(), step->width() - 1 - circleRoom);
  }
}

TEST_F(SecurityScreenTest, APastedCodeTurnsItOnSignInThenAsksForACodeAndItTurnsOffAgain) {
  signIn(kManager, kManagerPassword);
  SecurityScreen *screen = openPage();
  // The account starts with two-factor off, and an empty password keeps the start button out of
  // reach.
  EXPECT_FALSE(screen->statusCard()->enabled());
  EXPECT_FALSE(screen->startButton()->isTapEnabled());

  // A wrong password shows the server's text under the form and stays typed.
  type(screen->startPasswordField()->input(), QStringLiteral("not-the-password"));
  tap(screen->startButton());
  ASSERT_TRUE(waitUntil([screen] { return screen->errorBanner() != nullptr; }));
  EXPECT_EQ(screen->errorBanner()->message(), text(u"errors.invalid_current_password"));
  EXPECT_EQ(screen->startPasswordField()->text(), "not-the-password");
  screen->startPasswordField()->setText(QString());
  startSetup(screen);
  EXPECT_EQ(screen->error(), std::nullopt);

  // The secret shows grouped, the QR code holds the link, and the copy is the raw secret.
  const QString secret = shownSecret(screen);
  // The comparison of the first group below needs a secret that fills at least one group of four.
  ASSERT_GE(secret.size(), 16);
  EXPECT_EQ(screen->setupPanel()->secretText()->text().section(u' ', 0, 0), secret.left(4));
  EXPECT_TRUE(screen->setupPanel()->qrCode()->hasCode());
  EXPECT_TRUE(screen->setupPanel()->qrCode()->text().startsWith("otpauth://totp/"));
  // The secret and the code are read and typed digit by digit: every digit takes one width.
  for (const QWidget *shown :
       {static_cast<QWidget *>(screen->setupPanel()->secretText()),
        static_cast<QWidget *>(screen->setupPanel()->codeField()->input())}) {
    // Each widget is measured with its own font, and the digits 1 to 9 are held against the width
    // of 0.
    const QFontMetricsF metrics(shown->font());
    for (const QChar digit : QStringLiteral("123456789"))
      EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(digit), metrics.horizontalAdvance(u'0'))
          << shown->objectName().toStdString() << " " << QString(digit).toStdString();
  }
  tap(screen->setupPanel()->copyButton());
  // The secret here has lost its blanks, so equality also proves that the copy carries no
  // grouping.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), secret);
  EXPECT_TRUE(toastShown(text(u"security.secret_copied")));

  // Pasted with its separators, the code keeps its digits and goes at once.
  const QString code = nextCode(secret);
  // A code 123456 is pasted as "12 34-56": two digits, a blank, two digits, a dash and the rest.
  const QString pasted = code.left(2) + u' ' + code.mid(2, 2) + u'-' + code.mid(4);
  paste(screen->setupPanel()->codeField()->input(), pasted);
  // No button is tapped between the paste and this wait; the completed field starts the request by
  // itself.
  ASSERT_TRUE(waitUntil([screen] { return screen->disablePanel() != nullptr; }));
  const auto enables = sent("POST", "/me/totp/enable");
  // Exactly one request: a paste that reported its change more than once must not send the code
  // twice, because a code is taken only once.
  ASSERT_EQ(enables.size(), 1u);
  EXPECT_EQ(enables[0].body["code"], code.toStdString());
  EXPECT_TRUE(screen->statusCard()->enabled());
  // The notice belongs to the moment of turning on. A page opened later shows the on state without
  // it.
  EXPECT_NE(screen->enabledNotice(), nullptr);
  EXPECT_FALSE(screen->holdsSetup());
  EXPECT_TRUE(toastShown(text(u"security.enabled")));

  // Signing in again needs a code of the same secret.
  runTask(auth().logout());
  signIn(kManager, kManagerPassword);
  // signIn() passes here as well, since the password was right and login reports no error. That a
  // code is still owed can be read only from the auth state.
  ASSERT_TRUE(std::holds_alternative<AuthTotpRequired>(auth().value()));
  // The code that turned two-factor on is used up, so nextCode() moves the server's clock another
  // 30 seconds for a fresh one. The task returns an optional error, and false means that there was
  // none.
  ASSERT_FALSE(runTask(auth().verifyTotp(nextCode(secret))));
  ASSERT_TRUE(std::holds_alternative<AuthSignedIn>(auth().value()));

  // A page opened afresh reads the status again and holds no set-up.
  screen = openPage();
  EXPECT_TRUE(screen->statusCard()->enabled());
  EXPECT_EQ(screen->enabledNotice(), nullptr);
  TwoFactorDisablePanel *panel = screen->disablePanel();
  ASSERT_NE(panel, nullptr);
  type(panel->passwordField()->input(), QString::fromLatin1(kManagerPassword));
  // The password alone is not enough; the button waits for the six digits too. Unlike on the
  // set-up panel, the complete code only enables the button and sends nothing yet.
  EXPECT_FALSE(panel->disableButton()->isTapEnabled());
  type(panel->codeField()->input(), nextCode(secret));
  ASSERT_TRUE(panel->disableButton()->isTapEnabled());
  // The tap raises the question, so its answer has to be laid down beforehand.
  OverlayLayer::of(&window).answerNextConfirm(true);
  tap(panel->disableButton());
  ASSERT_TRUE(waitUntil([screen] { return screen->startPasswordField() != nullptr; }));
  EXPECT_FALSE(screen->statusCard()->enabled());
  EXPECT_TRUE(screen->startPasswordField()->text().isEmpty());
  EXPECT_TRUE(toastShown(text(u"security.disabled")));
  runTask(auth().logout());
  signIn(kManager, kManagerPassword);
  // The password alone signs in again, which shows that the server turned two-factor off and not
  // just the page.
  EXPECT_TRUE(std::holds_alternative<AuthSignedIn>(auth().value()));
}

TEST_F(SecurityScreenTest, FailedStepsShowTheirTextUnderTheFormAndEmptyOnlyTheCode) {
  signIn(kManager, kManagerPassword);
  SecurityScreen *screen = openPage();
  startSetup(screen);

  // A wrong code: the panel stays, empty, with the error under it.
  paste(screen->setupPanel()->codeField()->input(), QStringLiteral("000000"));
  ASSERT_TRUE(waitUntil([screen] { return screen->errorBanner() != nullptr; }));
  ASSERT_NE(screen->setupPanel(), nullptr);
  EXPECT_TRUE(screen->setupPanel()->codeField()->text().isEmpty());
  EXPECT_EQ(screen->errorBanner()->message(), text(u"errors.invalid_totp_code"));
  // After the whole form, buttons included, 16 below it.
  QTest::qWait(20);
  // Banner and panel need not share a parent, so both positions are mapped into the page before
  // they are compared. A form that starts at 200 and is 500 high puts the banner at 716.
  const auto top = [screen](QWidget *w) { return w->mapTo(screen, QPoint()).y(); };
  QWidget *form = screen->setupPanel();
  EXPECT_EQ(top(screen->errorBanner()), top(form) + form->height() + 16);
  // The next try takes the old error away as it starts, not when its answer comes.
  server.faults().delay("POST", QStringLiteral("/me/totp/enable"), std::chrono::milliseconds(400),
                        1);
  paste(screen->setupPanel()->codeField()->input(), QStringLiteral("000001"));
  // The delay of 400 ms keeps the request running long enough for the wait to catch the busy
  // state. Without it the answer could arrive between two looks.
  ASSERT_TRUE(waitUntil([screen] { return screen->isBusy(); }));
  // The banner may already be gone or only be hidden; either way the user no longer sees it.
  EXPECT_TRUE(!screen->errorBanner() || !screen->errorBanner()->isVisible());
  ASSERT_TRUE(waitUntil([screen] { return !screen->isBusy() && screen->errorBanner(); }));

  // Cancelling goes back to the password without a request.
  const size_t before = server.requestLog().entries().size();
  tap(screen->setupPanel()->cancelButton());
  ASSERT_TRUE(waitUntil([screen] { return screen->startPasswordField() != nullptr; }));
  EXPECT_EQ(screen->errorBanner(), nullptr);
  EXPECT_EQ(server.requestLog().entries().size(), before);

  // Turned on elsewhere meanwhile: the panel goes and the page shows the on state.
  startSetup(screen);
  server.faults().failNext("POST", QStringLiteral("/me/totp/enable"), 409,
                           QStringLiteral("totp_already_enabled"));
  // After the refusal the page reads the status again. The planted true makes that answer agree
  // with the refusal, so the page can move on to the disable panel.
  server.faults().answerNext("GET", QStringLiteral("/me"), Json{{"totp_enabled", true}});
  // Any six digits will do, since the answer to the request is already planted.
  paste(screen->setupPanel()->codeField()->input(), QStringLiteral("123456"));
  ASSERT_TRUE(waitUntil([screen] { return screen->disablePanel() != nullptr; }));
  EXPECT_FALSE(screen->holdsSetup());
  // The error outlives the change of panels, so the user learns why the form has gone.
  ASSERT_NE(screen->errorBanner(), nullptr);
  EXPECT_EQ(screen->errorBanner()->message(), text(u"security.already_on"));

  // A wrong password on the way out keeps the password and empties the code.
  TwoFactorDisablePanel *panel = screen->disablePanel();
  type(panel->passwordField()->input(), QStringLiteral("wrong-password"));
  type(panel->codeField()->input(), QStringLiteral("654321"));
  server.faults().failNext("POST", QStringLiteral("/me/totp/disable"), 422,
                           QStringLiteral("invalid_current_password"));
  OverlayLayer::of(&window).answerNextConfirm(true);
  tap(panel->disableButton());
  // The banner from the step before may still be up, so its presence alone would not show that
  // this request was answered. The emptied code field does, together with the end of the busy
  // state.
  ASSERT_TRUE(waitUntil([screen] {
    return screen->errorBanner() && !screen->isBusy() && screen->disablePanel() &&
           screen->disablePanel()->codeField()->text().isEmpty();
  }));
  EXPECT_EQ(screen->errorBanner()->message(), text(u"errors.invalid_current_password"));
  EXPECT_EQ(screen->disablePanel()->passwordField()->text(), "wrong-password");

  // Declining the question sends nothing.
  type(screen->disablePanel()->codeField()->input(), QStringLiteral("654321"));
  // The refused attempt above is already in the log, so the count is compared with itself and not
  // with zero.
  const size_t disables = sentCount("POST", "/me/totp/disable");
  OverlayLayer::of(&window).answerNextConfirm(false);
  tap(screen->disablePanel()->disableButton());
  QCoreApplication::processEvents();
  EXPECT_EQ(sentCount("POST", "/me/totp/disable"), disables);
}

TEST_F(SecurityScreenTest, TheBackButtonPopsThePageAlsoAfterTheLanguageChanges) {
  // Has to sit in the window before the page opens. The page gets only the scope in its
  // constructor, so the router reaches it by way of the window, which also owns this one.
  auto *navigator = new PopCounter(&window);
  signIn(kManager, kManagerPassword);
  SecurityScreen *screen = openPage();
  tap(screen->findChild<GlassBackButton *>());
  EXPECT_EQ(navigator->pops, 1);
  // A new language builds the scaffold and its back button anew.
  scope.read<Translations>().setAppLocale(QStringLiteral("de"));
  // Waits until exactly one back button is left, as the old and the new one may both exist during
  // the rebuild. The button is then looked up again, since the one tapped before belongs to the
  // old scaffold.
  ASSERT_TRUE(
      waitUntil([screen] { return screen->findChildren<GlassBackButton *>().size() == 1; }));
  tap(screen->findChild<GlassBackButton *>());
  EXPECT_EQ(navigator->pops, 2);
}

TEST_F(SecurityScreenTest, TheLinkOpensOnlyWhenItIsAnOtpauthLink) {
  LinkCatcher catcher;
  // Web and file links are caught too. A link opened by mistake then lands in the catcher, where
  // the count gives it away, instead of starting another program.
  for (const char *scheme : {"otpauth", "https", "http", "file"})
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
  signIn(kManager, kManagerPassword);
  SecurityScreen *screen = openPage();
  startSetup(screen);
  tap(screen->setupPanel()->openAppButton());
  ASSERT_EQ(catcher.opened.size(), 1);
  EXPECT_EQ(catcher.opened[0].scheme(), "otpauth");

  tap(screen->setupPanel()->cancelButton());
  ASSERT_TRUE(waitUntil([screen] { return screen->startPasswordField() != nullptr; }));
  // A server gone wrong hands out a web address, and one without any link at all.
  for (const char *link : {"https://evil.example/otpauth", "file:///etc/passwd", ""}) {
    // The first address has "otpauth" in its path, so a check that searched the text instead of
    // the scheme would let it through. The last case is empty and has no scheme at all.
    SCOPED_TRACE(link);
    // The secret is a usable one, so the set-up itself succeeds and the panel opens with only the
    // link at fault.
    server.faults().answerNext("POST", QStringLiteral("/me/totp/setup"),
                               Json{{"secret", "JBFHX9CSUMMI2IFV"}, {"otpauth_url", link}});
    startSetup(screen);
    tap(screen->setupPanel()->openAppButton());
    EXPECT_TRUE(toastShown(text(u"security.open_failed")));
    EXPECT_TRUE(OverlayLayer::of(&window).toasts().current()->isError());
    // The set-up survives the failed opening: the secret can still be typed in by hand.
    EXPECT_NE(screen->setupPanel(), nullptr);
    tap(screen->setupPanel()->cancelButton());
    ASSERT_TRUE(waitUntil([screen] { return screen->startPasswordField() != nullptr; }));
  }
  // The handlers are registered for the whole process, so they are taken back before the catcher
  // goes out of scope.
  for (const char *scheme : {"otpauth", "https", "http", "file"})
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  // Still the one link from the beginning: none of the three others was handed on.
  EXPECT_EQ(catcher.opened.size(), 1);
}

TEST_F(SecurityScreenTest, AFailedStatusBlocksThePageUntilARetryLoadsIt) {
  signIn(kManager, kManagerPassword);
  // Planted before the page is built, because the page asks for its status on opening. openPage()
  // would not do here, as it waits for a status card that a failed load does not bring.
  server.faults().failNext("GET", QStringLiteral("/me"), 500, QStringLiteral("internal"));
  auto *screen = show(new SecurityScreen(scope));
  ASSERT_TRUE(waitUntil([screen] { return screen->errorState() != nullptr; }));
  EXPECT_EQ(screen->errorState()->icon(), QStringLiteral("cloud_off_rounded"));
  EXPECT_EQ(screen->statusCard(), nullptr);
  // The failed page offers its retry, not a pull: the wheel turned up at the top asks nothing.
  PullToRefresh *pull = screen->scaffold()->pullToRefresh();
  ASSERT_NE(pull, nullptr);
  EXPECT_FALSE(pull->isOffered());
  // The failed load is in the log already, so this is the mark to compare with after the wheel has
  // turned.
  const size_t asked = sentCount("GET", "/me");
  QWidget *viewport = screen->scaffold()->scrollArea()->viewport();
  // An angle of 120 is one notch of a common wheel, and a positive one turns away from the user,
  // which scrolls up. Four notches make 480 in all.
  for (int notch = 0; notch < 4; ++notch) {
    QWheelEvent wheel(QPointF(20, 100), viewport->mapToGlobal(QPointF(20, 100)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
  }
  // Leaves time for a refresh that should not start to show itself before the checks.
  QTest::qWait(100);
  EXPECT_FALSE(pull->isRefreshing());
  ASSERT_EQ(sentCount("GET", "/me"), asked);
  tap(screen->errorState()->actionButton());
  ASSERT_TRUE(waitUntil([screen] { return screen->statusCard() != nullptr; }));
  EXPECT_FALSE(screen->statusCard()->enabled());
  // Once the status is there, pulling is offered again; the scaffold is asked afresh instead of
  // using the pointer from the failed state.
  EXPECT_TRUE(screen->scaffold()->pullToRefresh()->isOffered());
}

TEST_F(SecurityScreenTest, EveryStepPassesTheScreenCheck) {
  signIn(kManager, kManagerPassword);
  enum class Step { start, setup, enabled };
  // The enabled step signs in with another account, so it comes last; the two before it share the
  // first sign-in.
  for (Step step : {Step::start, Step::setup, Step::enabled}) {
    SCOPED_TRACE(int(step));
    if (step == Step::enabled) {
      runTask(auth().logout());
      signIn("secure@demo.example", "secure-demo-pass");
      // This account has two-factor on from the start, and its secret is known here, so the code
      // can be worked out without a set-up.
      ASSERT_FALSE(runTask(auth().verifyTotp(nextCode(QStringLiteral("JBFHX9CSUMMI2IFV")))));
    }
    const QStringList failures = screen_check::checkScreen(
        [&](const screen_check::ScreenLook &) { return new SecurityScreen(scope); },
        {.height = 1100,
         .translations = &scope.read<Translations>(),
         .prepare = [&](QWidget *built, const screen_check::ScreenLook &) {
           // The cast holds because the builder above returns nothing but a SecurityScreen.
           auto *screen = static_cast<SecurityScreen *>(built);
           ASSERT_TRUE(waitUntil([screen] { return screen->statusCard() != nullptr; }));
           // The signed-in account alone decides between the start and the enabled look, so only
           // the set-up step has something left to do.
           if (step != Step::setup) return;
           screen->startPasswordField()->setText(QString::fromLatin1(kManagerPassword));
           // Starts the set-up directly instead of tapping, and runTask returns when it has ended,
           // so the panel can be checked at once.
           runTask(screen->startTotpSetup());
           ASSERT_NE(screen->setupPanel(), nullptr);
         }});
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
  }
}

}  // namespace

#include "security_screen_test.moc"
