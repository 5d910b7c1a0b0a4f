/*
 * Runs the root widget against the fixture's test server and checks which pages its router stacks
 * as the sign-in state changes. Constructing an AppRoot starts the restore of a stored session;
 * the event loop then has to turn before the splash gives way to the shell or the login. The tests
 * drive the shared auth object from outside the root and read the effect from the router's stack
 * and from the requests the server recorded. The last case works through the visible widgets
 * instead, from the language button to the changed locale.
 */
#include "app/app_root.h"
#include "app/app_router.h"
#include "app_fixture.h"
#include "core/storage/token_store.h"
#include "core/i18n/translations.h"
#include "design/modal_surface.h"
#include "design/option_picker.h"
#include "design/overlay_layer.h"
#include "features/auth_screens/language_button.h"
#include "printers.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>

using app_testing::kWaiter;
using app_testing::kWaiterPassword;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

class AppRootTest : public app_testing::AppFixture {
 protected:
  // A refresh token in the secure store, as a previous run leaves it.
  void storeWaiterSession() {
    // Logs in through the API client itself, before a root exists, so that no page takes part in
    // making the session.
    const Json body = runTask(
        api->post(QStringLiteral("/auth/login"),
                  api_testing::loginBody("waiter@demo.example", "waiter-demo-pass"), false));
    runTask(api->storeSession(body));
    // Storing the session comes first because the refresh token must survive; dropping the access
    // token then forces the next root to restore from the store. The log is cleared last, which
    // keeps this login out of the requests recorded for the test.
    api->clearAccessToken();
    server.requestLog().clear();
  }
};

// The configuration is fetched once at start whatever the session, and once more on sign-in.
TEST_F(AppRootTest, StoredRefreshTokenOpensTheShellAndFetchesConfigurationOnceMore) {
  storeWaiterSession();
  AppRoot root(scope, picker);
  // No event has been processed since the constructor, so the restore cannot have finished and the
  // splash is still alone on the stack.
  EXPECT_EQ(root.router().stack(), QList<AppRoute>{AppRoute::SplashRoute});
  ASSERT_TRUE(waitUntil([&] { return root.router().stack() == QList{AppRoute::HomeShellRoute}; }));
  // The wait ends at the second fetch. The pause after it gives a surplus third one time to
  // arrive, which the exact count would then catch.
  ASSERT_TRUE(waitUntil([&] { return sent("GET", "/app/config").size() >= 2; }));
  QTest::qWait(200);
  EXPECT_EQ(sent("GET", "/app/config").size(), 2u);
}

TEST_F(AppRootTest, RefusedRestoreOpensTheLogin) {
  runTask(tokens->writeRefreshToken(QStringLiteral("not-a-token")));
  AppRoot root(scope, picker);
  ASSERT_TRUE(waitUntil([&] { return root.router().stack() == QList{AppRoute::LoginRoute}; }));
  // A single refresh request shows that the refusal is taken as final and not tried again.
  EXPECT_EQ(sent("POST", "/auth/refresh").size(), 1u);
  QTest::qWait(200);
  EXPECT_EQ(sent("GET", "/app/config").size(), 1u);
}

TEST_F(AppRootTest, PasswordChangeWhileSignedInLeavesOnlyTheChangePasswordPage) {
  AppRoot root(scope, picker);
  ASSERT_TRUE(waitUntil([&] { return root.router().stack() == QList{AppRoute::LoginRoute}; }));
  ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), kWaiter, kWaiterPassword)), std::nullopt);
  // Checked without waiting: by the time the login task has ended, the router must already have
  // switched to the shell.
  ASSERT_EQ(root.router().stack(), QList{AppRoute::HomeShellRoute});

  // Any other page on top stays where it is.
  ASSERT_TRUE(root.router().push(AppRoute::ReceivablesRoute));
  // The guarded pointer turns null if the page is deleted, so the comparison below also fails when
  // the same route is shown by a rebuilt page.
  const QPointer<QWidget> receivables = root.router().topPage();
  const QString first = QStringLiteral("first-new-pass-1");
  ASSERT_EQ(runTask(auth().changePassword(kWaiterPassword, first)), std::nullopt);
  EXPECT_EQ(root.router().stack(), (QList{AppRoute::HomeShellRoute, AppRoute::ReceivablesRoute}));
  EXPECT_EQ(root.router().topPage(), receivables.data());

  // From the change-password page the stack goes back to the shell alone.
  ASSERT_TRUE(root.router().push(AppRoute::ChangePasswordRoute));
  // The first change took effect, so its new password is now the current one that this call has to
  // give.
  ASSERT_EQ(runTask(auth().changePassword(first, QStringLiteral("second-new-pass-2"))),
            std::nullopt);
  EXPECT_EQ(root.router().stack(), QList{AppRoute::HomeShellRoute});
}

TEST_F(AppRootTest, SignInStepsReplaceTheWholeStack) {
  AppRoot root(scope, picker);
  ASSERT_TRUE(waitUntil([&] { return root.router().stack() == QList{AppRoute::LoginRoute}; }));
  ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), QStringLiteral("secure@demo.example"),
                                 QStringLiteral("secure-demo-pass"))),
            std::nullopt);
  // The login task reports no error here although a second step is still due; the stack shows
  // which step that is.
  EXPECT_EQ(root.router().stack(), QList{AppRoute::TotpRoute});
  runTask(auth().backToLogin());
  EXPECT_EQ(root.router().stack(), QList{AppRoute::LoginRoute});
  ASSERT_EQ(runTask(auth().login(QStringLiteral("demo"), QStringLiteral("newbie@demo.example"),
                                 QStringLiteral("newbie-demo-pass"))),
            std::nullopt);
  EXPECT_EQ(root.router().stack(), QList{AppRoute::ChangePasswordRoute});
}

// The language list of the sign-in page is the kit's own sheet inside the window, as the
// profile's is, not a native menu.
TEST_F(AppRootTest, LoginLanguageButtonOpensTheKitPickerInTheWindow) {
  AppRoot root(scope);
  root.resize(1280, 820);
  root.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  ASSERT_TRUE(waitUntil([&] { return root.router().stack() == QList{AppRoute::LoginRoute}; }));
  LanguageButton *button = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    // The button is looked up again on each attempt, since the route can change before the page's
    // widgets are there and visible.
    button = root.findChild<LanguageButton *>();
    return button && button->isVisible();
  }));
  QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());

  OptionList *list = nullptr;
  // The outcome is kept and asserted only after the loop below, so a native menu opened by mistake
  // is reported and closed before the test can stop.
  const bool opened = waitUntil([&] {
    // The overlay and its top surface may both be missing until the sheet opens; either gap leaves
    // the list null and the wait goes on.
    ModalSurface *sheet = OverlayLayer::find(&root) ? OverlayLayer::find(&root)->topSurface() : nullptr;
    list = sheet ? sheet->findChild<OptionList *>() : nullptr;
    return list && list->isVisible();
  });
  for (QWidget *top : QApplication::topLevelWidgets())
    if (auto *menu = qobject_cast<QMenu *>(top); menu && menu->isVisible()) {
      ADD_FAILURE() << "a native menu opened";
      menu->close();
    }
  ASSERT_TRUE(opened) << "no kit picker in the window";
  ASSERT_EQ(list->rows().size(), 10);
  OptionRow *german = nullptr;
  for (OptionRow *row : list->rows())
    if (row->label() == QStringLiteral("Deutsch")) german = row;
  ASSERT_TRUE(german);
  QTest::mouseClick(german, Qt::LeftButton, {}, german->rect().center());
  EXPECT_TRUE(waitUntil(
      [&] { return scope.read<Translations>().locale() == QStringLiteral("de"); }));
}

}  // namespace
