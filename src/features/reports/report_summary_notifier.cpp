/*
 * Fetches the report of the current filter and fetches it again when something it depends on
 * changes. A change of the filter, the branches, the selected branch or the clock starts a timer,
 * and its timeout rebuilds. fetch reads those inputs afresh and notes whether the period reaches
 * today, which onEvent needs to decide if a closed session matters.
 */
#include "features/reports/report_summary_notifier.h"

#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "features/branches/branches_notifier.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/reports/report_clock.h"
#include "features/reports/report_filter_notifier.h"
#include "features/reports/reports_repository.h"

#include <QCoroSignal>
#include <QPointer>

ReportSummaryNotifier::ReportSummaryNotifier(StateScope &scope)
    : ReportSummaryNotifier(scope.read<ReportFilterNotifier>(), scope.read<BranchesNotifier>(),
                            scope.read<SelectedBranchNotifier>(), scope.read<ReportClock>(),
                            scope.read<RealtimeClient>(), scope.read<ReportsRepository>()) {}

ReportSummaryNotifier::ReportSummaryNotifier(ReportFilterNotifier &filter,
                                             BranchesNotifier &branches,
                                             SelectedBranchNotifier &selectedBranch,
                                             ReportClock &clock, RealtimeClient &realtime,
                                             ReportsRepository &repository)
    : m_filter(filter),
      m_branches(branches),
      m_selectedBranch(selectedBranch),
      m_clock(clock),
      m_repository(repository) {
  // Starting a running timer only restarts it, so a branch list and a selection that change in the
  // same turn of the event loop cause one rebuild, not two.
  m_rebuildTimer.setSingleShot(true);
  m_rebuildTimer.setInterval(0);
  connect(&m_rebuildTimer, &QTimer::timeout, this, [this] { rebuild(); });
  for (NotifierBase *input :
       std::initializer_list<NotifierBase *>{&m_filter, &m_branches, &m_selectedBranch, &m_clock})
    connect(input, &NotifierBase::changed, this, [this] { m_rebuildTimer.start(); });
  connect(&realtime, &RealtimeClient::eventReceived, this,
          [this](const RealtimeEvent &event) { onEvent(event); });
  rebuild();
}

QCoro::Task<Result<ReportSummary>> ReportSummaryNotifier::fetch() {
  // A copy, because the filter can change during the wait below and this run must use one filter
  // throughout.
  const ReportFilter filter = m_filter.value();
  std::optional<QString> branchId;
  if (!filter.allBranches()) {
    // The notifier can be destroyed while the coroutine waits, so no member may be touched after a
    // wake-up until this pointer is checked.
    QPointer<ReportSummaryNotifier> self(this);
    // A change may leave the list still loading, so the state is tested again after each signal.
    while (m_branches.value().isLoading()) {
      co_await qCoro(&m_branches, &NotifierBase::changed);
      if (!self) co_return Failure{AppError(GenericError{QStringLiteral("closed")})};
    }
    if (!m_branches.value().hasValue()) co_return Failure{*m_branches.value().error()};
    branchId = m_selectedBranch.value();
  }
  const QDateTime now = m_clock.now();
  const ReportDayRange range = reportRange(filter, now);
  // With today at 14 May, a range ending on 14 May sets this and one ending on 13 May clears it.
  m_reachesToday = range.end >= now.date();
  co_return co_await m_repository.fetchReportSummary(std::move(branchId), range.start,
                                                     reportPresetQuery(filter.preset()), range.end);
}

void ReportSummaryNotifier::onEvent(const RealtimeEvent &event) {
  if (m_reachesToday && event.type == QLatin1String("session.closed")) invalidate();
}
