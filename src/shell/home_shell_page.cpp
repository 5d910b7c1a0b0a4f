#include "shell/home_shell_page.h"

#include "core/audio/mute_notifier.h"
#include "core/auth/current_user_notifier.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "design/ambient_background.h"
#include "shell/offline_banner.h"
#include "shell/ready_toast.h"
#include "shell/shell_layout.h"
#include "shell/shell_tabs.h"

#include <QStackedLayout>
#include <QVBoxLayout>

HomeShellPage::HomeShellPage(StateScope &scope, TabPageBuilder builder, QWidget *parent)
    : KitWidget(parent),
      m_scope(scope),
      m_builder(std::move(builder)),
      m_background(new AmbientBackground),
      m_offline(new OfflineBanner(scope.read<RealtimeClient>(), scope.read<Translations>())),
      m_deletionSlot(new QWidget),
      m_layout(new ShellLayout),
      m_pageHost(new QWidget),
      m_stack(new QStackedLayout(m_pageHost)) {
  setObjectName(routeName(AppRoute::HomeShellRoute));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(m_background);

  auto *column = new QWidget;
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_offline);
  m_deletionSlot->setObjectName(QStringLiteral("companyDeletionSlot"));
  auto *slotLayout = new QVBoxLayout(m_deletionSlot);
  slotLayout->setContentsMargins(0, 0, 0, 0);
  m_deletionSlot->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  layout->addWidget(m_deletionSlot);
  layout->addWidget(m_layout, 1);
  m_background->setChild(column);

  m_stack->setContentsMargins(0, 0, 0, 0);
  m_layout->setContent(m_pageHost);
  connect(m_layout, &ShellLayout::selected, this, &HomeShellPage::onTapped);

  // A new user (refreshed rights) or configuration (flags) rebuilds the tabs on the spot.
  connect(&scope.read<CurrentUserNotifier>(), &NotifierBase::changed, this,
          &HomeShellPage::rebuild);
  connect(&scope.read<RemoteConfigNotifier>(), &NotifierBase::changed, this,
          &HomeShellPage::rebuild);
  connect(&scope.read<Translations>(), &Translations::changed, this, &HomeShellPage::rebuild);

  // Without the floor permission there is no ready notice; the check runs per event, so a
  // change of rights takes effect at once.
  connect(&scope.read<RealtimeClient>(), &RealtimeClient::eventReceived, this,
          [this](const RealtimeEvent &event) {
            if (m_floor) showReadyToast(this, m_scope, event);
          });
  rebuild();
}

HomeShellPage::~HomeShellPage() = default;

void HomeShellPage::rebuild() {
  const std::optional<AppUser> &user = m_scope.read<CurrentUserNotifier>().value();
  RemoteConfigNotifier &config = m_scope.read<RemoteConfigNotifier>();
  const QList<AppRoute> tabs =
      shellTabRoutes(user, [&config](Feature feature) { return config.featureFlag(feature); });
  m_floor = user && user->hasPermission(Permission::floor);
  // The ready switch is read while the notice may chime, so its stored value is in by then.
  if (m_floor) m_scope.read<ReadyMuteNotifier>();

  // The current tab stays while it is listed; otherwise the first tab opens.
  const AppRoute previous = m_active >= 0 ? m_tabs.value(m_active) : tabs.first();
  m_tabs = tabs;
  m_active = int(std::max<qsizetype>(0, m_tabs.indexOf(previous)));
  // Pages of tabs the user lost go with them.
  for (auto it = m_pages.begin(); it != m_pages.end();) {
    if (m_tabs.contains(it.key())) {
      ++it;
      continue;
    }
    if (it.value()) it.value()->deleteLater();
    it = m_pages.erase(it);
  }

  const Translations &translations = m_scope.read<Translations>();
  QList<ShellNavItem> items;
  for (AppRoute tab : m_tabs) items << shellNavItem(tab, translations);
  m_layout->setItems(items, m_active);
  m_layout->setCompanyName(user ? user->tenant().name() : QString());
  if (user)
    m_layout->setUser(std::pair(user->name(), roleLabel(user->role(), translations)));
  else
    m_layout->setUser(std::nullopt);
  showActive();
}

bool HomeShellPage::selectTab(AppRoute tab) {
  const qsizetype index = m_tabs.indexOf(tab);
  if (index < 0) return false;
  m_active = int(index);
  QList<ShellNavItem> items;
  const Translations &translations = m_scope.read<Translations>();
  for (AppRoute route : m_tabs) items << shellNavItem(route, translations);
  m_layout->setItems(items, m_active);
  showActive();
  return true;
}

void HomeShellPage::onTapped(int index) {
  if (index < 0 || index >= m_tabs.size()) return;
  const AppRoute tab = m_tabs[index];
  // The router owns tab switching where there is one; its guards agree with the list.
  if (Navigator *navigator = Navigator::of(this)) {
    navigator->push(tab);
    return;
  }
  selectTab(tab);
}

void HomeShellPage::showActive() {
  const AppRoute tab = m_tabs[m_active];
  QPointer<QWidget> &page = m_pages[tab];
  if (!page) {
    // Built the first time the tab shows, then kept while other tabs are shown.
    page = m_builder ? m_builder(tab) : nullptr;
    if (!page) page = new QWidget;
    m_stack->addWidget(page);
  }
  // No transition: the new page simply replaces the old one.
  m_stack->setCurrentWidget(page);
}

void HomeShellPage::setCompanyDeletionBanner(QWidget *banner) {
  QLayout *slotLayout = m_deletionSlot->layout();
  while (QLayoutItem *item = slotLayout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (banner) slotLayout->addWidget(banner);
}
