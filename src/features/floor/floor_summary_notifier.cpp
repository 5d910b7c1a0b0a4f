/*
 * Loads the daily report of one branch on construction and again after realtime events that touch
 * its figures. An event goes through onEvent to a one-shot timer, whose timeout invalidates the
 * notifier.
 */
#include "features/floor/floor_summary_notifier.h"

#include "core/realtime/realtime_client.h"
#include "features/floor/branch_event_filter.h"
#include "features/reports/reports_repository.h"

FloorSummaryNotifier::FloorSummaryNotifier(QString branchId, ReportsRepository &repository,
                                           RealtimeClient &realtime,
                                           std::chrono::milliseconds debounce)
    : m_branchId(std::move(branchId)), m_repository(repository) {
  m_refreshTimer.setSingleShot(true);
  m_refreshTimer.setInterval(debounce);
  connect(&m_refreshTimer, &QTimer::timeout, this, [this] { invalidate(); });
  connect(&realtime, &RealtimeClient::eventReceived, this,
          [this](const RealtimeEvent &event) { onEvent(event); });
  reload();
}

QCoro::Task<Result<DailyReport>> FloorSummaryNotifier::fetch() {
  return m_repository.fetchDailyReport(m_branchId);
}

void FloorSummaryNotifier::onEvent(const RealtimeEvent &event) {
  if (!hasTypeIn(event, {u"order.created", u"order_item.cancelled", u"session.closed",
                         u"session.reopened"}))
    return;
  // Starting a running timer restarts it, so a burst of events leads to one reload, a full
  // debounce after the last.
  if (concernsBranch(event, m_branchId)) m_refreshTimer.start();
}
