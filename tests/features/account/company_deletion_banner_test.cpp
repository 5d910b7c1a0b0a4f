/*
 * Runs the whole client against a test server to check the strip that announces a company's
 * scheduled deletion. The fixture opens the app, signs a user in and finds the banner in the home
 * shell's slot; the tests then follow the deletion date from the server into the user state, the
 * banner's text and height, and back out through a cancel. They also cover who sees the strip,
 * what a refused cancel leaves behind, and its layout. Tasks run to their end with runTask, while
 * changes that arrive through the event loop are awaited with waitUntil.
 */
#include "shell/company_deletion_banner.h"
#include "app/app_fixture.h"
#include "app/app_root.h"
#include "app/app_router.h"
#include "core/i18n/long_date.h"
#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/kit_context.h"
#include "design/kit_text.h"
#include "design/overlay_layer.h"
#include "design/toast.h"
#include "features/account/delete_company_screen.h"
#include "features/account/deletion_controller.h"
#include "features/account/deletion_fields.h"
#include "printers.h"
#include "screen_check.h"
#include "shell/home_shell_page.h"
#include "shell/shell_tokens.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

class CompanyDeletionBannerTest : public app_testing::AppFixture {
 protected:
  // The wait for the login route lets a test start from a settled router; signing in before that
  // could race with the start-up navigation.
  void SetUp() override {
    AppFixture::SetUp();
    root = std::make_unique<AppRoot>(scope, picker);
    root->resize(1100, 900);
    root->show();
    ASSERT_TRUE(waitUntil([&] { return router().stack() == QList{AppRoute::LoginRoute}; }));
  }
  AppRouter &router() { return root->router(); }

  // The login task yields an error or nothing, so a true result means refusal. The function
  // returns a pointer, which rules out ASSERT macros; callers get null after a refusal, or when
  // the top page is of another type.
  HomeShellPage *signIn(const char *email, const char *password) {
    if (runTask(auth().login(QStringLiteral("demo"), QString::fromLatin1(email),
                             QString::fromLatin1(password)))) {
      ADD_FAILURE() << "sign-in refused";
      return nullptr;
    }
    EXPECT_TRUE(waitUntil([&] { return router().topRoute() == AppRoute::HomeShellRoute; }));
    return qobject_cast<HomeShellPage *>(router().topPage());
  }
  // Takes a null shell, so a failed sign-in ends in the caller's check of the banner instead of a
  // crash here.
  static CompanyDeletionBanner *bannerOf(HomeShellPage *shell) {
    return shell ? shell->companyDeletionSlot()->findChild<CompanyDeletionBanner *>() : nullptr;
  }
  QString text(const char16_t *key) {
    return scope.read<Translations>().text(TextKey::composed(QString::fromUtf16(key)));
  }
  // Looks at the toast on display, not at those queued behind it, and compares the error flag as
  // well as the words.
  bool toastShown(const QString &message, bool error) {
    ToastQueue &toasts = OverlayLayer::of(root.get()).toasts();
    return waitUntil([&] {
      return toasts.current() && toasts.current()->message() == message &&
             toasts.current()->isError() == error;
    });
  }
  // An ASSERT that fails here leaves this helper but not the test that called it.
  static void tap(QWidget *widget) {
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(waitUntil([widget] { return widget->isVisible(); }));
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
  }

  // As a member of the derived class it is destroyed before the AppFixture part of the object.
  std::unique_ptr<AppRoot> root;
};

TEST_F(CompanyDeletionBannerTest, EveryTabShowsTheDateUntilTheBannerCancelsTheDeletion) {
  HomeShellPage *shell = signIn("owner@demo.example", "owner-demo-pass");
  CompanyDeletionBanner *banner = bannerOf(shell);
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->isShown());
  EXPECT_EQ(banner->height(), 0);

  // Scheduled from its page; the page becomes the pending state.
  ASSERT_TRUE(router().push(AppRoute::DeleteCompanyRoute));
  auto *page = qobject_cast<DeleteCompanyScreen *>(router().topPage());
  // slugField() is null until the form is built, and the next lines dereference it.
  ASSERT_TRUE(waitUntil([page] { return page->slugField() != nullptr; }));
  page->slugField()->input()->setText(QStringLiteral("demo"));
  page->passwordField()->input()->setText(QStringLiteral("owner-demo-pass"));
  // The answer is queued before the tap, so it is ready when the page asks its question.
  OverlayLayer::of(root.get()).answerNextConfirm(true);
  tap(page->submitButton());
  ASSERT_TRUE(waitUntil([page] { return page->showsPending(); }));
  EXPECT_TRUE(toastShown(text(u"company_delete.scheduled"), false));

  // The expected date is read from the signed-in user, not computed, so the banner is compared
  // with the very value it should show, in the current locale.
  const std::optional<DateTime> due =
      scope.read<CurrentUserNotifier>().value()->tenant().deletionDueAt();
  ASSERT_TRUE(due);
  const QString date = formatLongDate(*due, scope.read<Translations>().locale());
  ASSERT_TRUE(router().pop());
  for (AppRoute tab : shell->tabs()) {
    SCOPED_TRACE(routeName(tab).toStdString());
    ASSERT_TRUE(shell->selectTab(tab));
    ASSERT_TRUE(waitUntil([banner] { return banner->isVisible() && banner->height() > 0; }));
    EXPECT_TRUE(banner->text().contains(date)) << banner->text().toStdString();
  }
  // A height above 0 would also be met by a strip that is only partly open; by now it must have
  // its full height.
  EXPECT_EQ(banner->targetHeight(), banner->height());

  // Cancelled from the banner while the page is open again: the page turns into the form.
  ASSERT_TRUE(router().push(AppRoute::DeleteCompanyRoute));
  // Looked up afresh, since the earlier pointer belonged to the page that was popped.
  page = qobject_cast<DeleteCompanyScreen *>(router().topPage());
  ASSERT_TRUE(waitUntil([page] { return page->showsPending(); }));
  // Run as a task, so the cancel has finished when the next line checks isShown(). The height is
  // awaited separately further down.
  runTask(banner->cancelDeletionFromBanner());
  EXPECT_FALSE(banner->isShown());
  EXPECT_TRUE(waitUntil([page] { return page->slugField() != nullptr; }));
  EXPECT_TRUE(toastShown(text(u"company_delete.cancelled"), false));
  ASSERT_TRUE(router().pop());
  EXPECT_TRUE(waitUntil([banner] { return banner->height() == 0; }));

  // A second cancel finds nothing pending, which is what it wanted.
  runTask(banner->cancelDeletionFromBanner());
  // Two requests: the second cancel also goes to the server, and its answer that nothing is
  // pending ends in the same success toast.
  EXPECT_EQ(server.requestLog().matching("POST", QStringLiteral("/me/company/restore")).size(), 2u);
  EXPECT_TRUE(toastShown(text(u"company_delete.cancelled"), false));
  EXPECT_FALSE(scope.read<CurrentUserNotifier>().value()->tenant().deletionDueAt());
}

TEST_F(CompanyDeletionBannerTest, OnlyTheOwnerSeesItAndAFailedCancelKeepsIt) {
  // Put straight into the server's data before sign-in, so the date arrives with the user and no
  // scheduling request is needed.
  server.store().tenantBySlug(QStringLiteral("demo"))->deletionDueAt =
      QDateTime::currentDateTimeUtc().addDays(12);
  HomeShellPage *shell = signIn("manager@demo.example", "manager-demo-pass");
  // Shows that the manager's client does hold the date; the banner stays hidden because of the
  // role, not for lack of data.
  ASSERT_TRUE(scope.read<CurrentUserNotifier>().value()->tenant().deletionDueAt());
  CompanyDeletionBanner *banner = bannerOf(shell);
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->isShown());
  EXPECT_EQ(banner->height(), 0);

  runTask(auth().logout());
  shell = signIn("owner@demo.example", "owner-demo-pass");
  banner = bannerOf(shell);
  ASSERT_TRUE(waitUntil([banner] { return banner && banner->isShown() && banner->height() > 0; }));
  // Must be set before the tap, as it applies to the next restore request.
  server.faults().failNext("POST", QStringLiteral("/me/company/restore"), 403,
                           QStringLiteral("forbidden"));
  tap(banner->cancelButton());
  EXPECT_TRUE(toastShown(text(u"errors.forbidden"), true));
  EXPECT_TRUE(banner->isShown());
  // The owner can try again after the refusal.
  EXPECT_TRUE(banner->cancelButton()->isTapEnabled());
}

TEST_F(CompanyDeletionBannerTest, TheBannerPassesTheScreenCheck) {
  ASSERT_NE(signIn("owner@demo.example", "owner-demo-pass"), nullptr);
  // A fixed date, not one counted from today, gives the layout the same date to show on every run.
  scope.read<AuthNotifier>().setTenantDeletionDue(DateTime::utc(2026, 9, 30, 12));
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) {
        auto *frame = new QWidget;
        auto *column = new QVBoxLayout(frame);
        // Without margins the banner spans the whole frame, and the stretch below takes the spare
        // height so that the strip keeps its own.
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new CompanyDeletionBanner(
            scope, [this] { return scope.read<DeletionController>().cancelCompanyDeletion(); }));
        column->addStretch(1);
        return frame;
      },
      {.height = 300,
       .translations = &scope.read<Translations>(),
       .prepare = [](QWidget *frame, const screen_check::ScreenLook &look) {
         auto *banner = frame->findChild<CompanyDeletionBanner *>();
         ASSERT_TRUE(waitUntil([banner] {
           return banner->height() > 0 && banner->height() == banner->targetHeight();
         }));
         // The cancel button under the text, at the end, however wide the strip.
         GlassButton *cancel = banner->cancelButton();
         // The tap area is in the button's coordinates and is moved into the banner's, where the
         // text is measured too.
         const QRectF button = cancel->tapArea().translated(cancel->mapTo(banner, QPoint(0, 0)));
         const auto *text = banner->findChild<KitText *>();
         const QRect written(text->mapTo(banner, QPoint(0, 0)), text->size());
         EXPECT_GE(button.top(), written.bottom()) << look.width;
         // Its own bounds, which hold the room of its glow, end at the padding.
         const QRect bounds(cancel->mapTo(banner, QPoint(0, 0)), cancel->size());
         if (banner->isRightToLeft())
           EXPECT_EQ(bounds.left(), tokens::shell::deletion::padX) << look.width;
         else
           EXPECT_EQ(bounds.right() + 1, banner->width() - tokens::shell::deletion::padX)
               << look.width;
       }});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
