/*
 * Turns the remote configuration into what stands in front of the pages. viewFor reduces the
 * configuration to a View, and apply compares that with the one last shown and rebuilds only the
 * parts that differ. The stack holds the content column, with the banners above the page, and at
 * most one status page that takes its place. The constructor applies the first View itself; later
 * ones arrive through the notifier's changed signal.
 */
#include "app/remote_gate.h"

#include "app/announcement_banner.h"
#include "app/forced_update_screen.h"
#include "app/maintenance_screen.h"
#include "app/update_banner.h"
#include "core/config/remote_config_notifier.h"
#include "core/state/state_scope.h"
#include "design/ambient_background.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <utility>

namespace {
constexpr int kBannerWidth = 720;
constexpr int kBannerSide = 12;
constexpr int kBannerTop = 8;
constexpr int kBannerGap = 8;
}  // namespace

RemoteGate::RemoteGate(StateScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_stack(new QStackedLayout(this)), m_content(new QWidget) {
  m_stack->setContentsMargins(0, 0, 0, 0);
  auto *column = new QVBoxLayout(m_content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // Banners: centred, at most 720 wide, each followed by its gap.
  m_bannerArea = new AmbientBackground;
  auto *centring = new QWidget;
  auto *row = new QHBoxLayout(centring);
  row->setContentsMargins(kBannerSide, kBannerTop, kBannerSide, 0);
  auto *banners = new QWidget;
  banners->setMaximumWidth(kBannerWidth);
  banners->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  m_bannerColumn = new QVBoxLayout(banners);
  m_bannerColumn->setContentsMargins(0, 0, 0, 0);
  m_bannerColumn->setSpacing(0);
  row->addWidget(banners);
  m_bannerArea->setChild(centring);
  // Maximum keeps the area no taller than its banners need, leaving the remaining height to the
  // page.
  m_bannerArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  m_bannerArea->hide();
  column->addWidget(m_bannerArea);
  m_stack->addWidget(m_content);

  RemoteConfigNotifier &config = scope.read<RemoteConfigNotifier>();
  connect(&config, &NotifierBase::changed, this, [this, &config] {
    if (const View next = viewFor(config); next != m_view) apply(next);
  });
  // m_view is still the default here, so a configuration that asks for nothing builds nothing.
  apply(viewFor(config));
}

void RemoteGate::setChild(QWidget *page) {
  m_child = page;
  // The constructor gave m_content this layout, so the cast holds; stretch 1 gives the page the
  // height the banners leave.
  static_cast<QVBoxLayout *>(m_content->layout())->addWidget(page, 1);
}

RemoteGate::View RemoteGate::viewFor(const RemoteConfigNotifier &config) const {
  const RemoteConfig &value = config.value();
  View view;
  // A required update outranks maintenance. Both return with the banner fields empty, so an
  // announcement that changes behind a status page leaves the View equal.
  if (value.update.required) {
    view.shown = Shown::forcedUpdate;
    view.update = value.update;
    return view;
  }
  if (value.maintenance.active) {
    view.shown = Shown::maintenance;
    view.maintenanceMessage = value.maintenance.message;
    return view;
  }
  view.pendingUpdate = config.pendingUpdate();
  // Two banners at most: the update takes one announcement's place.
  const qsizetype room = view.pendingUpdate ? 1 : 2;
  // With a pending update and three announcements only the first announcement stays; without the
  // update the first two do.
  view.announcements = config.visibleAnnouncements().mid(0, room);
  return view;
}

void RemoteGate::apply(const View &view) {
  const View previous = std::exchange(m_view, view);

  // A changed message alone counts as another page, so the status page is then built anew with it.
  const bool samePage = previous.shown == view.shown && previous.update == view.update &&
                        previous.maintenanceMessage == view.maintenanceMessage;
  if (!samePage) {
    // Deleted later: the change may come from a tap inside the page it replaces.
    if (m_status) {
      m_stack->removeWidget(m_status);
      m_status->deleteLater();
      m_status = nullptr;
    }
    if (view.shown == Shown::forcedUpdate)
      m_status = new ForcedUpdateScreen(m_scope, view.update);
    else if (view.shown == Shown::maintenance)
      m_status = new MaintenanceScreen(m_scope, view.maintenanceMessage);
    if (m_status) m_stack->addWidget(m_status);
  }
  m_stack->setCurrentWidget(m_status ? m_status : m_content);

  if (previous.pendingUpdate == view.pendingUpdate && previous.announcements == view.announcements)
    return;
  // Hidden at once, because the deletion waits for the event loop. Deleting the layout items below
  // frees the gaps but not the banner widgets, hence deleteLater for each.
  for (QWidget *banner : std::as_const(m_banners)) {
    banner->hide();
    banner->deleteLater();
  }
  m_banners.clear();
  while (QLayoutItem *item = m_bannerColumn->takeAt(0)) delete item;
  // Behind a status page the list stays empty, which hides the area at the end.
  if (view.shown == Shown::page) {
    if (view.pendingUpdate) m_banners.append(new UpdateBanner(m_scope, *view.pendingUpdate));
    for (const Announcement &announcement : view.announcements)
      m_banners.append(new AnnouncementBanner(m_scope, announcement));
  }
  for (QWidget *banner : std::as_const(m_banners)) {
    m_bannerColumn->addWidget(banner);
    m_bannerColumn->addSpacing(kBannerGap);
  }
  m_bannerArea->setVisible(!m_banners.isEmpty());
}
