/*
 * Builds the profile page for the signed-in user and replaces it whole when something it shows
 * changes: the user, the theme mode, the reviews flag, the language or the palette. rebuild()
 * drops the old page and assembles a new one through buildContent(), whose sections register their
 * rows through addRow(). The ready sound is the exception, as its switch is updated in place. Row
 * actions either open a route, start a picker or write to a notifier, and the notifier's change
 * then comes back through the listeners.
 */
#include "features/profile/profile_screen.h"

#include "core/audio/mute_notifier.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/current_user_notifier.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/language_picker.h"
#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/state/state_scope.h"
#include "core/storage/theme_mode_notifier.h"
#include "design/page_scaffold.h"
#include "design/settings_row.h"
#include "design/toggle_switch.h"
#include "features/profile/appearance_picker.h"
#include "features/profile/language_label.h"
#include "features/profile/management_hub.h"
#include "features/profile/profile_colours.h"
#include "features/profile/profile_user_card.h"
#include "features/receivables/receivable_date.h"
#include "shell/shell_tabs.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int kColumnWidth = 560;
constexpr int kInset = 16;
constexpr int kPreferencesGap = 32;
constexpr int kSectionGap = 24;

// Keeps the alpha byte of the constant, which QColor's plain QRgb constructor would ignore.
QColor fixed(QRgb colour) {
  return QColor::fromRgba(colour);
}
}  // namespace

ProfileScreen::ProfileScreen(StateScope &scope, QWidget *parent)
    : KitWidget(parent),
      m_scope(scope),
      m_reviewsOn(scope.read<RemoteConfigNotifier>().featureFlagNotifier(Feature::reviews)),
      m_layout(new QVBoxLayout(this)) {
  setObjectName(routeName(AppRoute::ProfileRoute));
  m_layout->setContentsMargins(0, 0, 0, 0);
  // Signing in or out and edits to the user arrive here; without a user the page is left empty.
  listen(scope.read<CurrentUserNotifier>(), this,
         [this](const std::optional<AppUser> &) { rebuild(); });
  // The appearance row shows the mode's name, so a new mode needs a new row text even if the
  // palette stays the same.
  listen(scope.read<ThemeModeNotifier>(), this, [this](ThemeMode) { rebuild(); });
  listen(*m_reviewsOn, this, [this](bool) { rebuild(); });
  // The switch follows the stored value in place, so it can slide.
  listen(scope.read<ReadyMuteNotifier>(), this, [this](bool muted) {
    // The switch exists only for users with the floor permission, and is null for others. The
    // store says "muted" while the switch says "on", hence the negation.
    if (m_readySwitch) m_readySwitch->setChecked(!muted);
  });
  connect(&scope.read<Translations>(), &Translations::changed, this, [this] { rebuild(); });
  // The first build; it needs the layout, which the initialiser list has already made.
  rebuild();
}

ProfileScreen::~ProfileScreen() = default;

// Null while there is no user; the pointer changes with each rebuild, so callers should not hold
// on to it.
PageScaffold *ProfileScreen::scaffold() const {
  return m_scaffold;
}
ProfileUserCard *ProfileScreen::userCard() const {
  return m_card;
}
ToggleSwitch *ProfileScreen::readySoundSwitch() const {
  return m_readySwitch;
}

// Rows are found by their text key, such as "profile.logout". A row that was not built for this
// user gives null.
SettingsRow *ProfileScreen::row(const QString &key) const {
  return m_rows.value(key).data();
}

// Compares with the palette of the last build, so a kit change that leaves the colours alone does
// not cost a rebuild.
void ProfileScreen::kitChanged() {
  // Section captions and footers take their colours when built.
  if (m_builtWith && *m_builtWith != glass()) rebuild();
  KitWidget::kitChanged();
}

void ProfileScreen::rebuild() {
  // The old page may be the one whose row was tapped: it goes once that tap is over.
  if (m_scaffold) {
    // Hidden at once so that the old and the new page never show together. Deleting is put off
    // because logout, for one, changes the user from inside a row's own tap handler, and that row
    // must survive until the handler returns.
    m_scaffold->hide();
    m_scaffold->deleteLater();
  }
  // The old widgets live on until the event loop deletes them, so everything that refers to them
  // is cleared first. It also leaves the accessors empty when there is no user to build for.
  m_scaffold = nullptr;
  m_card = nullptr;
  m_rows.clear();
  m_hubRoutes.clear();
  m_readySwitch = nullptr;
  m_passwordFooter.clear();
  // Set before the early return below, so that kitChanged() has a palette to compare with even on
  // an empty page.
  m_builtWith = glass();

  const std::optional<AppUser> &user = m_scope.read<CurrentUserNotifier>().value();
  if (!user) return;
  PageScaffoldFields fields;
  fields.title = m_scope.read<Translations>().text(TextKey(u"profile.title"));
  fields.slivers = {buildContent(*user)};
  fields.limitWidth = true;
  // The same limit is set on the column in buildContent(); change both through the constant.
  fields.columnWidth = kColumnWidth;
  fields.centreColumn = true;  // The profile stands in the middle of the page.
  m_scaffold = new PageScaffold(std::move(fields));
  m_layout->addWidget(m_scaffold);
}

// Stacks the sections from top to bottom: user card, preferences, hub, security, sign-out,
// deletion. The layout's own spacing is 0, so each gap is added by hand and belongs to the section
// after it.
QWidget *ProfileScreen::buildContent(const AppUser &user) {
  const Translations &translations = m_scope.read<Translations>();
  auto *column = new QWidget(this);
  column->setObjectName(QStringLiteral("profileColumn"));
  column->setMaximumWidth(kColumnWidth);
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  m_card = new ProfileUserCard(
      {user.name(), user.email(), roleLabel(user.role(), translations), user.tenant().name()});
  layout->addWidget(m_card);
  layout->addSpacing(kPreferencesGap);
  layout->addWidget(buildPreferences(user, column));
  // Without any hub entry the gap is left out too, so preferences and security stay one section
  // gap apart.
  if (QWidget *hub = buildHub(user, column)) {
    layout->addSpacing(kSectionGap);
    layout->addWidget(hub);
  }
  layout->addSpacing(kSectionGap);
  layout->addWidget(buildSecurity(user, column));

  // Signing out asks nothing: the session change itself leads to the sign-in page.
  layout->addSpacing(kSectionGap);
  SettingsRow *logout =
      addRow(TextKey(u"profile.logout"), {QStringLiteral("logout_rounded"),
                                          {},
                                          std::nullopt,
                                          {},
                                          [this] { m_scope.read<AuthNotifier>().logout(); },
                                          true});
  layout->addWidget(new SettingsSection(std::nullopt, {logout}, std::nullopt, column));

  layout->addSpacing(kSectionGap);
  // An owner is offered deletion of the whole company, any other role deletion of just their
  // account. The two rows have different keys, so row() finds only the one that applies.
  SettingsRow *deletion = user.role() == Role::owner
                              ? addRow(TextKey(u"profile.delete_company"),
                                       {QStringLiteral("delete_forever_rounded"),
                                        {},
                                        std::nullopt,
                                        {},
                                        [this] { open(AppRoute::DeleteCompanyRoute); },
                                        true})
                              : addRow(TextKey(u"profile.delete_account"),
                                       {QStringLiteral("person_remove_rounded"),
                                        {},
                                        std::nullopt,
                                        {},
                                        [this] { open(AppRoute::DeleteAccountRoute); },
                                        true});
  layout->addWidget(new SettingsSection(std::nullopt, {deletion}, std::nullopt, column));

  // In the page's column, below its header.
  auto *sliver = new QWidget;
  sliver->setObjectName(QStringLiteral("profileContent"));
  auto *row = new QHBoxLayout(sliver);
  row->setContentsMargins(0, kInset, 0, 0);
  row->setSpacing(0);
  // Adding the column to this layout also moves it from the screen to the sliver, which then owns
  // it.
  row->addWidget(column);
  return sliver;
}

// Appearance and language are there for everyone, the ready sound only for users who work the
// floor.
QWidget *ProfileScreen::buildPreferences(const AppUser &user, QWidget *parent) {
  Translations &translations = m_scope.read<Translations>();
  QList<QWidget *> rows;
  // The screen is passed as context, not the row, so a rebuild while the picker is open does not
  // cancel the choice. The returned task can be dropped, since a QCoro coroutine runs on without
  // its Task object.
  rows << addRow(TextKey(u"profile.appearance"),
                 {QStringLiteral("contrast_rounded"),
                  {},
                  fixed(profile_colours::info),
                  themeModeLabel(m_scope.read<ThemeModeNotifier>().value(), translations),
                  [this] { pickAppearance(this, m_scope); }});
  // Shows the language by name, looked up from the current locale. Picking another one changes the
  // translations, and that signal rebuilds the page with the new name.
  rows << addRow(TextKey(u"common.language"),
                 {QStringLiteral("translate_rounded"),
                  {},
                  fixed(profile_colours::success),
                  languageLabel(translations.locale()),
                  [this, &translations] { pickLanguage(this, m_languagePicker, translations); }});
  if (user.hasPermission(Permission::floor)) {
    const bool muted = m_scope.read<ReadyMuteNotifier>().value();
    // The starting state goes in through the constructor, before the signal is connected, so
    // building the page writes nothing to the store.
    auto *toggle = new ToggleSwitch(!muted);
    toggle->setAccessibleName(translations.text(TextKey(u"profile.ready_sound")));
    m_readySwitch = toggle;
    connect(toggle, &ToggleSwitch::toggled, this, [this](bool on) { setReadySound(on); });
    // Tapping the row flips the sound: while muted the value is true, so setReadySound(true)
    // unmutes. The value is read at the tap and not captured from above, because a mute change
    // does not rebuild the page and the captured one would go stale.
    rows << addRow(TextKey(u"profile.ready_sound"),
                   {QStringLiteral("notifications_rounded"),
                    {},
                    fixed(profile_colours::warning),
                    std::nullopt,
                    [this] { setReadySound(m_scope.read<ReadyMuteNotifier>().value()); },
                    false,
                    false,
                    toggle});
  }
  return new SettingsSection(translations.text(TextKey(u"profile.preferences")), rows, std::nullopt,
                             parent);
}

// Returns null when the user may open none of the pages, so that no empty section with a caption
// appears.
QWidget *ProfileScreen::buildHub(const AppUser &user, QWidget *parent) {
  const std::vector<HubEntry> hub = managementHub(user, m_reviewsOn->value());
  if (hub.empty()) return nullptr;
  const Translations &translations = m_scope.read<Translations>();
  QList<QWidget *> rows;
  for (const HubEntry &entry : hub) {
    // Copied for the handler: the entry lives in a local list that is gone by the time the row is
    // tapped.
    const AppRoute route = entry.route;
    rows << addRow(
        entry.title,
        {entry.icon, {}, hubTintColour(entry.tint, glass()), std::nullopt, [this, route] {
           open(route);
         }});
    // Kept in step with the rows, so the routes stand in the order shown.
    m_hubRoutes << route;
  }
  return new SettingsSection(translations.text(TextKey(u"manage.title")), rows, std::nullopt,
                             parent);
}

QWidget *ProfileScreen::buildSecurity(const AppUser &user, QWidget *parent) {
  const Translations &translations = m_scope.read<Translations>();
  QList<QWidget *> rows;
  rows << addRow(
      TextKey(u"profile.change_password"),
      {QStringLiteral("lock_rounded"), {}, fixed(profile_colours::warning), std::nullopt, [this] {
         open(AppRoute::ChangePasswordRoute);
       }});
  // Decided by role, not by permission; other roles see only the password row.
  if (user.role() == Role::owner || user.role() == Role::manager)
    rows << addRow(TextKey(u"security.title"), {QStringLiteral("verified_user_rounded"),
                                                {},
                                                fixed(profile_colours::success),
                                                std::nullopt,
                                                [this] { open(AppRoute::SecurityRoute); }});
  // The date is put into the sentence in the current language's format. A language change reaches
  // it through the rebuild.
  m_passwordFooter =
      translations.text(TextKey(u"profile.password_expires"),
                        {{QStringLiteral("date"),
                          formatReceivableDate(user.passwordExpiresAt(), translations.locale())}});
  return new SettingsSection(translations.text(TextKey(u"profile.security")), rows,
                             m_passwordFooter, parent);
}

// The title is always taken from the key, replacing whatever the fields hold. The same key
// registers the row for row(), so a page should use each key once, or only one of the rows can be
// found.
SettingsRow *ProfileScreen::addRow(const TextKey &key, SettingsRow::Fields fields) {
  fields.title = m_scope.read<Translations>().text(key);
  auto *row = new SettingsRow(std::move(fields));
  m_rows.insert(key.toString(), row);
  return row;
}

// Does nothing when the screen has no navigator above it.
void ProfileScreen::open(AppRoute route) {
  // A push, so the back action returns to the tab.
  if (Navigator *navigator = Navigator::of(this)) navigator->push(route);
}

// The switch and the row both end here. It only writes the store, with the sense turned round; the
// listener set up in the constructor then brings the switch into line.
void ProfileScreen::setReadySound(bool on) {
  m_scope.read<ReadyMuteNotifier>().setMuted(!on);
}
