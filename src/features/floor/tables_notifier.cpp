/*
 * Loads one branch's tables at construction and reloads them when the realtime channel reports a
 * relevant change or comes back online. Events go through a type filter and a branch filter to a
 * single-shot timer whose timeout starts the reload, while a reconnection skips the timer and
 * reloads at once.
 */
#include "features/floor/tables_notifier.h"

#include "core/realtime/realtime_client.h"
#include "features/branches/venue_repository.h"
#include "features/floor/branch_event_filter.h"

#include <utility>

TablesNotifier::TablesNotifier(QString branchId, VenueRepository &repository,
                               RealtimeClient &realtime, std::chrono::milliseconds debounce)
    : m_branchId(std::move(branchId)), m_repository(repository) {
  m_refreshTimer.setSingleShot(true);
  m_refreshTimer.setInterval(debounce);
  connect(&m_refreshTimer, &QTimer::timeout, this, [this] { refreshTables(); });
  connect(&realtime, &RealtimeClient::eventReceived, this,
          [this](const RealtimeEvent &event) { onEvent(event); });
  // Seeded before the handler is connected, so the first status change has something to compare
  // with.
  m_status = realtime.status();
  connect(&realtime, &RealtimeClient::statusChanged, this,
          [this](RealtimeStatus status) { onStatus(status); });
  reload();
}

QCoro::Task<Result<QList<TableInfo>>> TablesNotifier::fetch() {
  return m_repository.listTables(m_branchId);
}

void TablesNotifier::onEvent(const RealtimeEvent &event) {
  if (!hasTypeIn(event,
                 {u"order.created", u"order_item.cancelled", u"session.closed", u"table.updated"}))
    return;
  if (!concernsBranch(event, m_branchId)) return;
  m_refreshTimer.start();  // restarting coalesces a burst into one reload
}

void TablesNotifier::onStatus(RealtimeStatus status) {
  // Events sent while the channel was down are lost: back online, the list may be stale.
  const std::optional<RealtimeStatus> previous = std::exchange(m_status, status);
  // A repeated connected status does not reload; only a change into it does.
  if (status == RealtimeStatus::connected && previous && *previous != status) refreshTables();
}
