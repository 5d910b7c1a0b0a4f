#pragma once

#include "core/realtime/realtime_status.h"
#include "core/state/async_notifier.h"
#include "models/table_info.h"

#include <QList>
#include <QString>
#include <QTimer>

#include <chrono>
#include <optional>

class RealtimeClient;
class VenueRepository;
struct RealtimeEvent;

// The tables of one branch in server order, kept current from the realtime channel.
class TablesNotifier : public AsyncNotifier<QList<TableInfo>> {
 public:
  TablesNotifier(QString branchId, VenueRepository &repository, RealtimeClient &realtime,
                 std::chrono::milliseconds debounce);

  const QString &branchId() const { return m_branchId; }
  // The one way every feature reloads a branch's tables after a change; never falls back
  // to loading.
  QCoro::Task<Outcome> refreshTables() { return refresh(); }
  bool refreshPending() const { return m_refreshTimer.isActive(); }

 protected:
  QCoro::Task<Result<QList<TableInfo>>> fetch() override;

 private:
  void onEvent(const RealtimeEvent &event);
  void onStatus(RealtimeStatus status);

  QString m_branchId;
  VenueRepository &m_repository;
  QTimer m_refreshTimer;
  // Starts from the channel's status when built, so connecting → connected reloads even
  // for a floor made while the channel was still connecting.
  std::optional<RealtimeStatus> m_status;
};
