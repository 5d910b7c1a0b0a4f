/*
 * Turns three sources of change into one ticket list: the selected branch and station, realtime
 * events, and the channel's status. A new selection goes through build(), which loads the board
 * anew, while events gather behind a single-shot timer and, like status changes, end in refresh().
 * Two counters link onEvent() to refresh(), so the chime for a new order waits for a reload that
 * succeeds. refresh() and markItems() check a QPointer after waiting, since the notifier may be
 * destroyed meanwhile.
 */
#include "features/kitchen/kitchen_tickets_notifier.h"

#include "core/audio/chime_player.h"
#include "core/audio/mute_notifier.h"
#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/floor/branch_event_filter.h"
#include "features/floor/live_reload_delays.h"
#include "features/kitchen/kitchen_moves.h"
#include "features/kitchen/kitchen_repository.h"
#include "features/kitchen/kitchen_station_notifier.h"

#include <QPointer>
#include <QSet>

KitchenTicketsNotifier::KitchenTicketsNotifier(StateScope &scope)
    : m_branch(scope.read<SelectedBranchNotifier>()),
      m_station(scope.read<KitchenStationNotifier>()),
      m_repository(scope.read<KitchenRepository>()),
      m_mute(scope.read<KitchenMuteNotifier>()),
      m_chime(scope.read<ChimePlayer>()) {
  m_refreshTimer.setSingleShot(true);
  m_refreshTimer.setInterval(scope.read<LiveReloadDelays>().kitchen);
  connect(&m_refreshTimer, &QTimer::timeout, this, [this] { onRefreshTimer(); });
  RealtimeClient &realtime = scope.read<RealtimeClient>();
  connect(&realtime, &RealtimeClient::eventReceived, this,
          [this](const RealtimeEvent &event) { onEvent(event); });
  // A board made while the channel connects still reloads once it is connected.
  m_lastStatus = realtime.status();
  connect(&realtime, &RealtimeClient::statusChanged, this,
          [this](RealtimeStatus status) { onStatus(status); });
  const auto rebuildOnChange = [this](const auto &) {
    // A notification that leaves both values as they were at the last build() starts no load.
    if (m_branch.value() != m_branchId || m_station.value() != m_stationChoice) build();
  };
  listen(m_branch, this, rebuildOnChange);
  listen(m_station, this, rebuildOnChange);
  build();
}

void KitchenTicketsNotifier::build() {
  // Drops a reload still pending for the previous selection; the load below makes it redundant,
  // and without a branch there is nothing to fetch.
  m_refreshTimer.stop();
  m_branchId = m_branch.value();
  m_stationChoice = m_station.value();
  if (!m_branchId) {
    setData({});
    return;
  }
  rebuild();
}

QCoro::Task<Result<QList<KitchenTicket>>> KitchenTicketsNotifier::fetch() {
  if (!m_branchId) co_return Success<QList<KitchenTicket>>{{}};
  co_return co_await m_repository.fetchTickets(*m_branchId, m_stationChoice);
}

void KitchenTicketsNotifier::onEvent(const RealtimeEvent &event) {
  if (!hasTypeIn(event, {u"order.created", u"order_item.cancelled", u"order_item.prep_changed"}))
    return;
  if (!m_branchId || !concernsBranch(event, *m_branchId)) return;
  // With both counters at 0, one new order and two prep changes inside the interval give a count
  // of 1 and a single reload, which chimes because 1 > 0.
  if (event.type == QStringView(u"order.created")) ++m_newOrderEvents;
  m_refreshTimer.start();  // restarting coalesces a burst into one reload
}

void KitchenTicketsNotifier::onRefreshTimer() {
  refresh(m_newOrderEvents > m_newOrderEventsAnswered);
}

void KitchenTicketsNotifier::onStatus(RealtimeStatus status) {
  const std::optional<RealtimeStatus> previous = m_lastStatus;
  m_lastStatus = status;
  // Losing the channel reloads just as regaining it does; the same status reported twice does
  // nothing.
  if (previous && *previous != status) refresh();
}

QCoro::Task<std::optional<AppError>> KitchenTicketsNotifier::refresh(bool chime) {
  if (!m_branchId) co_return std::nullopt;
  // Copied before the wait because the reload replaces the list these ids are compared with.
  QSet<QString> held;
  if (const QList<KitchenTicket> *tickets = value().valueOrNull())
    for (const KitchenTicket &ticket : *tickets) held.insert(ticket.orderId());
  // Taken before the wait, so an order announced during the request stays unanswered: with 3 seen
  // here and a fourth arriving meanwhile, the mark becomes 3 and the next refresh still chimes.
  const std::uint64_t answering = m_newOrderEvents;
  // A new order not yet answered chimes with whichever reload shows it first.
  const bool chimes = chime || answering > m_newOrderEventsAnswered;
  QPointer<KitchenTicketsNotifier> self(this);
  const Landing landed = co_await refreshShown();
  // A failed reload keeps the mark for the next.
  if (!self || !landed.shown || !chimes) co_return landed.failure;
  // Overlapping reloads may finish out of order; one that began at 4 must not pull back a mark
  // already at 5.
  m_newOrderEventsAnswered = std::max(m_newOrderEventsAnswered, answering);
  bool fresh = false;
  for (const KitchenTicket &ticket : *value().valueOrNull())
    fresh = fresh || !held.contains(ticket.orderId());
  // One chime covers any number of new tickets. The mark has already moved, so a chime silenced by
  // mute is not made up later.
  if (fresh && !m_mute.value()) m_chime.playChime();
  co_return std::nullopt;
}

QCoro::Task<std::optional<AppError>> KitchenTicketsNotifier::markItems(QList<QString> itemIds,
                                                                       PrepStatus status) {
  if (const QList<KitchenTicket> *tickets = value().valueOrNull())
    setData(withLinesMoved(*tickets, itemIds, status));
  QPointer<KitchenTicketsNotifier> self(this);
  const Result<std::monostate> result = co_await m_repository.markPrep(itemIds, status);
  if (!self) co_return std::nullopt;
  if (const AppError *error = result.error()) {
    const AppError failure = *error;
    // Fetches the server's state to undo the early move. An error of this reload is dropped, as
    // the caller is told of the refusal itself.
    co_await refresh();
    co_return failure;
  }
  co_return std::nullopt;
}
