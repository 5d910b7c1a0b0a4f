/*
 * Shows the profile page to users made by hand and checks what it offers them and what its rows
 * change. The page listens to notifiers in one shared StateScope: setting a user, a feature flag,
 * the mute, the theme or the language there rebuilds or updates it, and taps on the page write
 * back to the same notifiers. Stored choices are verified by reading them through a second scope.
 * As a rebuild replaces the rows, the tests look them up again after each change and do not hold
 * on to them.
 */
#include "features/profile/profile_screen.h"
#include "core/audio/mute_notifier.h"
#include "core/auth/current_user_notifier.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "core/storage/theme_mode_notifier.h"
#include "design/colour_math.h"
#include "design/dialog_frame.h"
#include "design/kit_context.h"
#include "design/modal_surface.h"
#include "design/option_picker.h"
#include "design/overlay_layer.h"
#include "design/page_scaffold.h"
#include "design/pill_badge.h"
#include "design/settings_row.h"
#include "design/toggle_switch.h"
#include "features/profile/profile_avatar.h"
#include "features/profile/profile_user_card.h"
#include "printers.h"
#include "run_task.h"
#include "screen_check.h"

#include <QLabel>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

// With an empty permission set the rights come from the role's preset, which the manager cases
// rely on; a set that is given stands for the user's own rights.
AppUser userWith(Role role, OrderedSet<Permission> permissions = {},
                 const QString &name = QStringLiteral("Wendy Waiter")) {
  AppUser::Fields fields;
  fields.id = QStringLiteral("u-1");
  fields.email = QStringLiteral("wendy@demo.example");
  fields.name = name;
  fields.role = role;
  fields.tenant = TenantInfo({QStringLiteral("t-demo"), QStringLiteral("demo"),
                              QStringLiteral("Demo Bistro"), std::nullopt});
  // Noon on 1 January keeps the year at 2030 in every time zone, and the test of the password
  // footer looks for that year.
  fields.passwordExpiresAt = DateTime::utc(2030, 1, 1, 12);
  fields.permissions = std::move(permissions);
  return AppUser(std::move(fields));
}

// A failed assertion here leaves only this helper: the test is marked as failed, but the caller
// carries on with its next line.
void tap(QWidget *widget) {
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(widget->isVisible());
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The profile page over a user set by hand; no server is needed for what it shows.
class ProfileScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sends Qt's writable locations to test folders, away from the user's own settings. It has to
    // happen before a notifier reads its stored value.
    QStandardPaths::setTestModeEnabled(true);
    // The replacement must be in place before the page is made, or the page would be built on
    // another notifier. The scope owns it; user only points to it.
    user = &scope.override<CurrentUserNotifier>(std::make_unique<CurrentUserNotifier>());
    user->setValue(userWith(Role::waiter, {Permission::floor}));
    window.resize(900, 1400);
    new KitContext(&window);
    screen = new ProfileScreen(scope, &window);
    screen->resize(window.size());
    window.show();
  }

  // Looks the key up in the scope's current language, so an expected text changes along with the
  // page.
  QString text(const char16_t *key) {
    return scope.read<Translations>().text(TextKey::composed(QString::fromUtf16(key)));
  }
  // Rows are made again on every rebuild, so each is looked up when used.
  SettingsRow *row(const char *key) { return screen->row(QString::fromLatin1(key)); }
  // The row once the page built after a change (theme, language) is up.
  SettingsRow *shownRow(const char *key) {
    EXPECT_TRUE(waitUntil([&] { return row(key) && row(key)->isVisible(); }));
    return row(key);
  }
  // Lets the new page lay itself out before it is tapped.
  void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }

  // Members are destroyed in reverse order, so the window and the page inside it go first, while
  // the scope they read from still exists.
  StateScope scope;
  CurrentUserNotifier *user = nullptr;
  QWidget window;
  ProfileScreen *screen = nullptr;
};

TEST_F(ProfileScreenTest, EntriesFollowTheRoleAndTheRights) {
  using R = AppRoute;
  // The hub lists are compared as sequences, so their order counts too. History brings both the
  // history and the receivables, reports bring the receivables only, and an owner gets every entry
  // even when the user's own set names just the kitchen.
  const struct {
    const char *label;
    AppUser user;
    QList<AppRoute> hub;
    bool readySound;
    bool security;
    const char *deletion;
  } cases[] = {
      {"waiter with the floor only",
       userWith(Role::waiter, {Permission::floor}),
       {},
       true,
       false,
       "profile.delete_account"},
      {"kitchen without the floor",
       userWith(Role::kitchen, {Permission::kitchen}),
       {},
       false,
       false,
       "profile.delete_account"},
      {"history without closing bills or reports",
       userWith(Role::custom, {Permission::history}),
       {R::HistoryRoute, R::ReceivablesRoute},
       false,
       false,
       "profile.delete_account"},
      {"reports alone",
       userWith(Role::custom, {Permission::reports}),
       {R::ReceivablesRoute},
       false,
       false,
       "profile.delete_account"},
      {"manager by the role's preset",
       userWith(Role::manager),
       {R::StaffRoute, R::TablesAdminRoute, R::HistoryRoute, R::ReviewsRoute, R::ReceivablesRoute,
        R::ActivityRoute},
       true,
       true,
       "profile.delete_account"},
      {"owner whose own set holds the kitchen only",
       userWith(Role::owner, {Permission::kitchen}),
       {R::StaffRoute, R::TablesAdminRoute, R::BranchesRoute, R::HistoryRoute, R::ReviewsRoute,
        R::ReceivablesRoute, R::BusinessSettingsRoute, R::ActivityRoute},
       true,
       true,
       "profile.delete_company"},
  };
  // One page throughout: every new user shows at once.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    user->setValue(c.user);
    // Checked without waiting: the page has to be rebuilt by the time setValue returns.
    ASSERT_NE(screen->scaffold(), nullptr);
    EXPECT_EQ(screen->hubRoutes(), c.hub);
    // The rows are checked beside the route list, so an entry listed but not drawn, or drawn but
    // not listed, fails.
    EXPECT_EQ(row("staff.title") != nullptr, c.hub.contains(R::StaffRoute));
    EXPECT_EQ(row("receivables.title") != nullptr, c.hub.contains(R::ReceivablesRoute));
    EXPECT_EQ(row("profile.ready_sound") != nullptr, c.readySound);
    EXPECT_EQ(screen->readySoundSwitch() != nullptr, c.readySound);
    EXPECT_EQ(row("security.title") != nullptr, c.security);
    // Everyone has these.
    EXPECT_NE(row("profile.appearance"), nullptr);
    EXPECT_NE(row("common.language"), nullptr);
    EXPECT_NE(row("profile.change_password"), nullptr);
    EXPECT_NE(row("profile.logout"), nullptr);
    const bool owner = c.user.role() == Role::owner;
    EXPECT_NE(row(c.deletion), nullptr);
    // Exactly one of the two deletion rows may show: the company for an owner, the account for
    // everybody else.
    EXPECT_EQ(row(owner ? "profile.delete_account" : "profile.delete_company"), nullptr);
  }
}

TEST_F(ProfileScreenTest, TheHubOffersTheReviewsOnlyWhileTheirFeatureIsOn) {
  user->setValue(userWith(Role::manager));
  // No configuration has been set at this point, so this also fixes the default: without a flag
  // the reviews are offered.
  ASSERT_TRUE(screen->hubRoutes().contains(AppRoute::ReviewsRoute));
  RemoteConfigNotifier &config = scope.read<RemoteConfigNotifier>();
  const auto reviewsFlag = [&](bool on) {
    config.setValue(RemoteConfig::fromJson(Json{{"version", 2}, {"flags", {{"reviews", on}}}}));
  };
  reviewsFlag(false);
  EXPECT_FALSE(screen->hubRoutes().contains(AppRoute::ReviewsRoute));
  EXPECT_EQ(row("reviews.title"), nullptr);
  EXPECT_TRUE(screen->hubRoutes().contains(AppRoute::HistoryRoute));  // the rest stays
  reviewsFlag(true);
  EXPECT_TRUE(screen->hubRoutes().contains(AppRoute::ReviewsRoute));
  EXPECT_NE(row("reviews.title"), nullptr);
}

TEST_F(ProfileScreenTest, NobodySignedInShowsNothing) {
  ASSERT_NE(screen->scaffold(), nullptr);
  user->setValue(std::nullopt);
  EXPECT_EQ(screen->scaffold(), nullptr);
  EXPECT_EQ(screen->row("profile.logout"), nullptr);
  // The old page is deleted later, not at once, and no event loop runs here to do it. Without this
  // call its widgets would still be found below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(screen->findChildren<PageScaffold *>().isEmpty());
}

TEST_F(ProfileScreenTest, CardShowsInitialsNameAddressRoleAndCompany) {
  // The extra blanks separate two rules: the initials skip them and take the first two words,
  // giving MA, while the name label shows the text unchanged.
  user->setValue(userWith(Role::manager, {}, QStringLiteral("  mehmet   ali manager ")));
  ProfileUserCard *card = screen->userCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->avatar()->initials(), "MA");
  EXPECT_EQ(card->nameLabel()->text(), "  mehmet   ali manager ");
  EXPECT_EQ(card->emailLabel()->text(), "wendy@demo.example");
  EXPECT_EQ(card->roleBadge()->accessibleName(), text(u"roles.manager"));
  EXPECT_EQ(card->companyBadge()->accessibleName(), "Demo Bistro");
  EXPECT_TRUE(screen->passwordFooter().contains(QStringLiteral("2030")))
      << screen->passwordFooter().toStdString();

  // The circle runs from the accent at the top left to a darker shade at the bottom right.
  settle();
  ProfileAvatar *avatar = card->avatar();
  const QImage image = avatar->grab().toImage();
  // The circle is given in widget coordinates and the grabbed image is in device pixels, so both
  // the centre and the offset are scaled. At a ratio of 2 the step of 25 becomes 50 pixels.
  const QPointF centre = avatar->circle().center() * image.devicePixelRatio();
  const double step = 25 * image.devicePixelRatio();
  const QColor topLeft = image.pixelColor((centre - QPointF(step, step)).toPoint());
  const QColor bottomRight = image.pixelColor((centre + QPointF(step, step)).toPoint());
  // Hue runs from 0 to 1, so 0.05 allows a difference of 18 degrees; the sample lies inside the
  // gradient and not at its very start.
  EXPECT_LT(std::abs(topLeft.hueF() - avatar->gradientStart().hueF()), 0.05);
  EXPECT_GT(relativeLuminance(topLeft), relativeLuminance(bottomRight));
  EXPECT_LT(relativeLuminance(avatar->gradientEnd()), relativeLuminance(avatar->gradientStart()));
}

TEST_F(ProfileScreenTest, ReadySoundRowAndSwitchBothFlipTheStoredMute) {
  ReadyMuteNotifier &mute = scope.read<ReadyMuteNotifier>();
  ASSERT_FALSE(mute.value());
  ASSERT_NE(screen->readySoundSwitch(), nullptr);
  // The switch shows the opposite of the stored value: on means the sound is not muted.
  EXPECT_TRUE(screen->readySoundSwitch()->isChecked());
  settle();

  // Tapping the row mutes; the switch shows it in place.
  ToggleSwitch *toggle = screen->readySoundSwitch();
  tap(row("profile.ready_sound"));
  EXPECT_TRUE(mute.value());
  EXPECT_EQ(screen->readySoundSwitch(), toggle);
  EXPECT_FALSE(toggle->isChecked());

  // Moving the switch on unmutes.
  tap(toggle);
  EXPECT_FALSE(mute.value());
  EXPECT_TRUE(toggle->isChecked());

  // A change made elsewhere shows too, and the choice is kept for the next start.
  mute.setMuted(true);
  EXPECT_FALSE(toggle->isChecked());
  // A second scope shares nothing with the first but the storage, so it stands in for a restart of
  // the app.
  StateScope next;
  EXPECT_TRUE(next.read<ReadyMuteNotifier>().value());
}

TEST_F(ProfileScreenTest, AppearanceOffersTheThreeModesAndStoresThePick) {
  ThemeModeNotifier &mode = scope.read<ThemeModeNotifier>();
  ASSERT_EQ(mode.value(), ThemeMode::System);
  settle();
  EXPECT_EQ(row("profile.appearance")->shownValue(), text(u"profile.theme_system"));

  // The real sheet: titled, the three modes in order, the current one checked.
  tap(row("profile.appearance"));
  ModalSurface *sheet = OverlayLayer::of(&window).topSurface();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->frame()->title(), text(u"profile.appearance"));
  auto *list = sheet->findChild<OptionList *>();
  ASSERT_NE(list, nullptr);
  QStringList labels;
  QList<bool> checked;
  for (OptionRow *option : list->rows()) {
    labels << option->label();
    checked << option->isSelected();
  }
  EXPECT_EQ(labels, (QStringList{text(u"profile.theme_system"), text(u"profile.theme_light"),
                                 text(u"profile.theme_dark")}));
  EXPECT_EQ(checked, (QList<bool>{true, false, false}));
  // The sheet's rows may not be visible right after it opens, and tap insists on a visible widget.
  ASSERT_TRUE(waitUntil([&] { return list->rows().value(2)->isVisible(); }));
  tap(list->rows().value(2));
  // The pick made in the sheet arrives later, so the mode is waited for here.
  ASSERT_TRUE(waitUntil([&] { return mode.value() == ThemeMode::Dark; }));
  EXPECT_EQ(shownRow("profile.appearance")->shownValue(), text(u"profile.theme_dark"));

  // Dismissing changes nothing.
  OverlayLayer::of(&window).answerNextPick(std::nullopt);
  tap(shownRow("profile.appearance"));
  EXPECT_EQ(mode.value(), ThemeMode::Dark);

  // The stored choice is what a new start reads.
  OverlayLayer::of(&window).answerNextPick(1);
  tap(shownRow("profile.appearance"));
  EXPECT_EQ(mode.value(), ThemeMode::Light);
  StateScope next;
  EXPECT_EQ(next.read<ThemeModeNotifier>().value(), ThemeMode::Light);
}

TEST_F(ProfileScreenTest, PickedLanguageRenamesThePageAtOnce) {
  Translations &translations = scope.read<Translations>();
  // Sets a known starting language, so the test does not depend on the locale of the machine.
  translations.setAppLocale(QStringLiteral("en"));
  settle();
  EXPECT_EQ(row("common.language")->shownValue(), "English");
  OverlayLayer::of(&window).answerNextPick(7);  // Deutsch
  tap(row("common.language"));
  EXPECT_EQ(translations.locale(), "de");
  ASSERT_NE(screen->scaffold(), nullptr);
  // The expected title is looked up after the switch and is therefore German; a page that kept its
  // old texts would fail here.
  EXPECT_EQ(screen->scaffold()->largeTitle()->text(), text(u"profile.title"));
  EXPECT_EQ(row("common.language")->shownValue(), "Deutsch");
}

TEST_F(ProfileScreenTest, OwnerManagerAndWaiterPagesPassTheScreenCheck) {
  // A long name puts strain on the layout of the user card.
  const QString longName =
      QStringLiteral("Maximiliana Konstantinopoulou-Vanderberg de la Fontaine");
  const struct {
    const char *label;
    AppUser user;
  } cases[] = {
      {"owner", userWith(Role::owner, {}, longName)},
      {"manager", userWith(Role::manager)},
      {"waiter", userWith(Role::waiter, {Permission::floor})},
  };
  // Failures are collected over all users and reported together, so one bad page does not hide the
  // next.
  QStringList failures;
  for (const auto &c : cases) {
    user->setValue(c.user);
    // The check makes its own pages through this function and does not use the fixture's screen.
    // They read the same scope, so the user has to be set beforehand.
    failures << screen_check::checkScreen(
        [&](const screen_check::ScreenLook &) { return new ProfileScreen(scope); },
        {.height = 1600, .translations = &scope.read<Translations>(), .prepare = {}});
  }
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
