#pragma once

#include "core/state/async_notifier.h"
#include "features/reports/report_summary.h"

#include <QTimer>

class BranchesNotifier;
class RealtimeClient;
class ReportClock;
class ReportFilterNotifier;
class ReportsRepository;
class SelectedBranchNotifier;
class StateScope;
struct RealtimeEvent;

// reportSummaryProvider: the report of the current filter. This branch waits for the branch
// list and follows the selected branch; all branches needs neither. While the period reaches
// today, every closed bill of any branch asks again at once.
class ReportSummaryNotifier : public AsyncNotifier<ReportSummary> {
 public:
  explicit ReportSummaryNotifier(StateScope &scope);
  ReportSummaryNotifier(ReportFilterNotifier &filter, BranchesNotifier &branches,
                        SelectedBranchNotifier &selectedBranch, ReportClock &clock,
                        RealtimeClient &realtime, ReportsRepository &repository);

 protected:
  QCoro::Task<Result<ReportSummary>> fetch() override;

 private:
  void onEvent(const RealtimeEvent &event);

  ReportFilterNotifier &m_filter;
  BranchesNotifier &m_branches;
  SelectedBranchNotifier &m_selectedBranch;
  ReportClock &m_clock;
  ReportsRepository &m_repository;
  // Several inputs change together (the branch list and its selection): one new computation.
  QTimer m_rebuildTimer;
  // Whether the newest computation's period reaches today.
  bool m_reachesToday = false;
};
