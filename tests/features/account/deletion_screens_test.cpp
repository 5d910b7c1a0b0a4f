/*
 * Drives the two deletion pages as a user would, by typing, tapping and answering the confirm
 * question, with the full client running against the development server. openAs signs in, passes
 * the two-factor step where the account asks for it, and pushes the page over the home shell. The
 * tests then compare three things: what the page shows, what the server logged, and where the
 * router and the sign-in state end up. The last test builds the pages directly from the scope and
 * gives them to the screen check.
 */
#include "app/app_fixture.h"
#include "app/app_root.h"
#include "app/app_router.h"
#include "core/i18n/long_date.h"
#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/kit_context.h"
#include "design/overlay_layer.h"
#include "features/account/delete_account_screen.h"
#include "features/account/delete_company_screen.h"
#include "features/account/deletion_dates.h"
#include "features/account/deletion_fields.h"
#include "features/security/one_time_code_field.h"
#include "printers.h"
#include "screen_check.h"
#include "totp.h"

#include <QLineEdit>
#include <QTest>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// The whole client against the development server: the deletion pages open over the shell.
class DeletionScreensTest : public app_testing::AppFixture {
 protected:
  // The window is tall so that the long forms fit and their buttons can be clicked.
  void SetUp() override {
    AppFixture::SetUp();
    root = std::make_unique<AppRoot>(scope, picker);
    root->resize(1100, 1300);
    root->show();
    ASSERT_TRUE(waitUntil([&] { return router().stack() == QList{AppRoute::LoginRoute}; }));
  }

  AppRouter &router() { return root->router(); }

  // Returns null when the sign-in or the push is refused, or when the top page is not a Screen, so
  // callers assert the result first. A refused two-factor code is recorded as a failure, and the
  // wait for the home shell then fails as well.
  template <class Screen>
  Screen *openAs(const char *email, const char *password, AppRoute route) {
    const std::optional<AppError> error = runTask(auth().login(
        QStringLiteral("demo"), QString::fromLatin1(email), QString::fromLatin1(password)));
    if (error) {
      ADD_FAILURE() << "sign-in refused";
      return nullptr;
    }
    // With two-factor sign-in the login itself succeeds but leaves this state behind. The code is
    // computed from the current time, so the key here has to match the one the server holds for
    // the account.
    if (std::holds_alternative<AuthTotpRequired>(auth().value())) {
      const QByteArray secret = *totp::decodeBase32(QStringLiteral("JBFHX9CSUMMI2IFV"));
      if (runTask(auth().verifyTotp(totp::code(secret, QDateTime::currentSecsSinceEpoch()))))
        ADD_FAILURE() << "code refused";
    }
    EXPECT_TRUE(waitUntil([&] { return router().topRoute() == AppRoute::HomeShellRoute; }));
    if (!router().push(route)) return nullptr;
    return qobject_cast<Screen *>(router().topPage());
  }

  QString text(const char16_t *key) {
    return scope.read<Translations>().text(TextKey::composed(QString::fromUtf16(key)));
  }
  static void tap(QWidget *widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(waitUntil([widget] { return widget->isVisible(); }));
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
  }
  // Sends real key events and adds to what the field already holds; a test that wants other text
  // has to clear the field first.
  static void type(QLineEdit *input, const QString &text) {
    ASSERT_NE(input, nullptr);
    input->setFocus();
    QTest::keyClicks(input, text);
  }
  OverlayLayer &overlay() { return OverlayLayer::of(root.get()); }

  std::unique_ptr<AppRoot> root;
};

TEST_F(DeletionScreensTest, AWaiterDeletesTheAccountIsSignedOutWithTheNoticeAndCannotSignInAgain) {
  // Taken before the sign-in, so the later comparison shows that neither signing in nor opening
  // the page read the user again.
  const size_t reads = sent("GET", "/me").size();
  // The temporary byte arrays live until the end of the full expression, so the pointers stay
  // valid during the call.
  auto *page = openAs<DeleteAccountScreen>(app_testing::kWaiter.toLatin1().constData(),
                                           app_testing::kWaiterPassword.toLatin1().constData(),
                                           AppRoute::DeleteAccountRoute);
  ASSERT_NE(page, nullptr);
  // A waiter has no two-factor sign-in: no code, and no question to the server about it.
  ASSERT_TRUE(waitUntil([page] { return page->passwordField() != nullptr; }));
  EXPECT_EQ(page->codeField(), nullptr);
  EXPECT_EQ(sent("GET", "/me").size(), reads);
  EXPECT_FALSE(page->submitButton()->isTapEnabled());

  // Dismissing the question sends nothing and keeps the password.
  type(page->passwordField()->input(), QStringLiteral("wrong password"));
  overlay().answerNextConfirm(false);
  tap(page->submitButton());
  // Gives the dismissed question a turn of the event loop, so that a request sent by mistake would
  // have its chance to show.
  QCoreApplication::processEvents();
  EXPECT_TRUE(sent("DELETE", "/me").empty());
  EXPECT_EQ(page->passwordField()->text(), "wrong password");

  // A wrong password empties the field and shows the server's text under the form.
  overlay().answerNextConfirm(true);
  tap(page->submitButton());
  ASSERT_TRUE(waitUntil([page] { return page->errorBanner() != nullptr; }));
  EXPECT_EQ(page->errorBanner()->message(), text(u"errors.invalid_current_password"));
  // The field has to be empty here, since the correct password typed next would otherwise be added
  // to the wrong one.
  EXPECT_TRUE(page->passwordField()->text().isEmpty());

  type(page->passwordField()->input(), app_testing::kWaiterPassword);
  overlay().answerNextConfirm(true);
  tap(page->submitButton());
  // The stack holds the login page alone: there is no way back into the signed-in pages.
  ASSERT_TRUE(waitUntil([&] { return router().stack() == QList{AppRoute::LoginRoute}; }));
  const auto *out = std::get_if<AuthSignedOut>(&auth().value());
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->notice(), "account_deleted");
  const auto deletions = sent("DELETE", "/me");
  // The wrong password and the right one; the dismissed question added none.
  ASSERT_EQ(deletions.size(), 2u);
  EXPECT_EQ(deletions.back().body, (Json{{"current_password", "waiter-demo-pass"}}));
  // Without a stored refresh token a restart cannot resume the session of the deleted account.
  EXPECT_EQ(runTask(tokens->readRefreshToken()), std::nullopt);

  const std::optional<AppError> again = runTask(
      auth().login(QStringLiteral("demo"), app_testing::kWaiter, app_testing::kWaiterPassword));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->as<ApiError>()->code, "invalid_credentials");
}

TEST_F(DeletionScreensTest, WithTwoFactorOnTheDeletionNeedsSixDigitsAndSendsThem) {
  auto *page = openAs<DeleteAccountScreen>("secure@demo.example", "secure-demo-pass",
                                           AppRoute::DeleteAccountRoute);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([page] { return page->codeField() != nullptr; }));
  // The leading blank makes this differ from the password used to sign in, so the server refuses
  // it and the page stays open for the checks on its fields.
  type(page->passwordField()->input(), QStringLiteral(" secure-demo-pass"));
  EXPECT_FALSE(page->submitButton()->isTapEnabled());
  type(page->codeField()->field()->input(), QStringLiteral("12345"));
  EXPECT_FALSE(page->submitButton()->isTapEnabled());
  // Typed after the five digits already there, which makes 123456 and completes the form.
  type(page->codeField()->field()->input(), QStringLiteral("6"));
  ASSERT_TRUE(page->submitButton()->isTapEnabled());
  overlay().answerNextConfirm(true);
  tap(page->submitButton());
  ASSERT_TRUE(waitUntil([page] { return page->errorBanner() != nullptr; }));
  // The password went exactly as typed, blank and all, with the code.
  EXPECT_EQ(sent("DELETE", "/me").back().body,
            (Json{{"current_password", " secure-demo-pass"}, {"code", "123456"}}));
  EXPECT_TRUE(page->passwordField()->text().isEmpty());
  EXPECT_TRUE(page->codeField()->field()->text().isEmpty());
}

TEST_F(DeletionScreensTest, AnOwnerTheServerKnowsIsSentOnToTheCompanysDeletion) {
  auto *page = openAs<DeleteAccountScreen>("manager@demo.example", "manager-demo-pass",
                                           AppRoute::DeleteAccountRoute);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([page] { return page->passwordField() != nullptr; }));
  // Made the owner meanwhile.
  server.store().findUser(QStringLiteral("u-manager"))->role = QStringLiteral("owner");
  type(page->passwordField()->input(), QStringLiteral("manager-demo-pass"));
  overlay().answerNextConfirm(true);
  tap(page->submitButton());
  ASSERT_TRUE(waitUntil([&] { return router().topRoute() == AppRoute::DeleteCompanyRoute; }));
  // The account page is replaced, not covered, so going back from the company page leads to the
  // shell.
  EXPECT_EQ(router().stack(), (QList{AppRoute::HomeShellRoute, AppRoute::DeleteCompanyRoute}));
  EXPECT_TRUE(std::holds_alternative<AuthSignedIn>(auth().value()));
}

TEST_F(DeletionScreensTest, TheCompanyFormNeedsTheSlugInAnyCaseAndThePassword) {
  QDateTime opened(QDate(2025, 1, 31), QTime(10, 0));
  // Replaced before the page opens, so the date it announces is counted from 31 January 2025,
  // 10:00. Thirty days later is 2 March, the date expected below.
  scope.override<DeletionClock>(
      std::make_unique<DeletionClock>(DeletionClock{[&] { return opened; }}));
  auto *page = openAs<DeleteCompanyScreen>("owner@demo.example", "owner-demo-pass",
                                           AppRoute::DeleteCompanyRoute);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([page] { return page->slugField() != nullptr; }));
  EXPECT_EQ(page->codeField(), nullptr);
  const QString due =
      formatLongDate(DateTime::local(2025, 3, 2, 10, 0), scope.read<Translations>().locale());
  EXPECT_TRUE(page->infoCard()->rows().at(0).body.contains(due));

  // Typed first, so that from here on the slug alone decides whether the button is enabled.
  type(page->passwordField()->input(), QStringLiteral("owner-demo-pass"));
  const struct {
    const char *slug;
    bool enabled;
  } slugs[] = {{"dem", false}, {"demos", false}, {" DeMo ", true}, {"demo", true}};
  for (const auto &c : slugs) {
    // type() adds to the field, so the slug of the previous round has to go first.
    page->slugField()->setText(QString());
    type(page->slugField()->input(), QString::fromLatin1(c.slug));
    EXPECT_EQ(page->submitButton()->isTapEnabled(), c.enabled) << c.slug;
  }
  // A slug stored with capitals is compared lower-cased too.
  EXPECT_TRUE(page->canSubmitCompanyDeletion(QStringLiteral("DeMo"), false));
  overlay().answerNextConfirm(true);
  tap(page->submitButton());
  // Waits for the end of the busy state too, since the cancel button is tapped next.
  ASSERT_TRUE(waitUntil([page] { return page->showsPending() && !page->isBusy(); }));
  QCoreApplication::processEvents();
  EXPECT_FALSE(sent("DELETE", "/me/company").back().body.contains("code"));
  ASSERT_NE(page->cancelButton(), nullptr);
  // The form comes back empty after the cancel.
  tap(page->cancelButton());
  ASSERT_TRUE(waitUntil([page] { return page->slugField() != nullptr && !page->isBusy(); }));
  // Neither the slug nor the password survives the round trip, so a second deletion has to be
  // typed out again.
  EXPECT_TRUE(page->slugField()->text().isEmpty());
  EXPECT_TRUE(page->passwordField()->text().isEmpty());
}

TEST_F(DeletionScreensTest, BothPagesPassTheScreenCheck) {
  ASSERT_FALSE(runTask(
      auth().login(QStringLiteral("demo"), app_testing::kWaiter, app_testing::kWaiterPassword)));
  screen_check::CheckOptions options;
  options.height = 900;
  options.translations = &scope.read<Translations>();
  QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new DeleteAccountScreen(scope); }, options);
  // The company page belongs to the owner, so the waiter is signed out before the second half.
  runTask(auth().logout());
  ASSERT_FALSE(runTask(auth().login(QStringLiteral("demo"), QStringLiteral("owner@demo.example"),
                                    QStringLiteral("owner-demo-pass"))));
  // The form is checked first: once the date is set on the user it stays, and the second round
  // shows the pending state.
  for (bool pending : {false, true}) {
    if (pending) scope.read<AuthNotifier>().setTenantDeletionDue(DateTime::utc(2026, 9, 30, 12));
    failures << screen_check::checkScreen(
        [&](const screen_check::ScreenLook &) { return new DeleteCompanyScreen(scope); },
        {.height = 1100,
         .translations = &scope.read<Translations>(),
         .prepare = [&](QWidget *built, const screen_check::ScreenLook &) {
           auto *page = static_cast<DeleteCompanyScreen *>(built);
           // The form has a submit button and the pending state a cancel button, so either one
           // shows that the content has been built. Checking earlier could measure a page without
           // it.
           ASSERT_TRUE(waitUntil([page] { return page->submitButton() || page->cancelButton(); }));
         }});
  }
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
