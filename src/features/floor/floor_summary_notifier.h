#pragma once

#include "core/state/async_notifier.h"
#include "models/daily_report.h"

#include <QString>
#include <QTimer>

#include <chrono>

class RealtimeClient;
class ReportsRepository;
struct RealtimeEvent;

// floorSummaryProvider entry: today's figures of one branch, reloaded shortly after every
// event that changes money or bills; the last report stays shown while it reloads.
class FloorSummaryNotifier : public AsyncNotifier<DailyReport> {
 public:
  FloorSummaryNotifier(QString branchId, ReportsRepository &repository, RealtimeClient &realtime,
                       std::chrono::milliseconds debounce);

 protected:
  QCoro::Task<Result<DailyReport>> fetch() override;

 private:
  void onEvent(const RealtimeEvent &event);

  QString m_branchId;
  ReportsRepository &m_repository;
  QTimer m_refreshTimer;
};
