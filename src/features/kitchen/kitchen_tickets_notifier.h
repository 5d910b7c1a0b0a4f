#pragma once

#include "core/api/app_error.h"
#include "core/realtime/realtime_status.h"
#include "core/state/async_notifier.h"
#include "features/kitchen/kitchen_ticket.h"
#include "features/kitchen/station.h"
#include "models/prep_status.h"

#include <QList>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <optional>

class ChimePlayer;
class KitchenMuteNotifier;
class KitchenRepository;
class KitchenStationNotifier;
class SelectedBranchNotifier;
class StateScope;
struct RealtimeEvent;

// kitchenTicketsProvider: the board of the selected branch at the chosen station, kept current
// from the realtime channel, with the chime for new orders. A new branch or station loads the
// board anew; the list shown stays until the new one (or its error) arrives.
class KitchenTicketsNotifier : public AsyncNotifier<QList<KitchenTicket>> {
  Q_OBJECT
 public:
  explicit KitchenTicketsNotifier(StateScope &scope);

  // Reloads without a loading state; a failure changes nothing shown and is returned. With
  // `chime`, a ticket that was not held before plays the chime (unless the kitchen is muted).
  QCoro::Task<std::optional<AppError>> refresh(bool chime = false);
  // Moves lines at once on the board, then on the server; a refusal reloads the board and
  // is returned.
  QCoro::Task<std::optional<AppError>> markItems(QList<QString> itemIds, PrepStatus status);

  const std::optional<QString> &branchId() const { return m_branchId; }
  bool refreshPending() const { return m_refreshTimer.isActive(); }

 protected:
  QCoro::Task<Result<QList<KitchenTicket>>> fetch() override;

 private:
  void build();
  void onEvent(const RealtimeEvent &event);
  void onStatus(RealtimeStatus status);
  void onRefreshTimer();

  SelectedBranchNotifier &m_branch;
  KitchenStationNotifier &m_station;
  KitchenRepository &m_repository;
  KitchenMuteNotifier &m_mute;
  ChimePlayer &m_chime;
  std::optional<QString> m_branchId;
  std::optional<Station> m_stationChoice;
  QTimer m_refreshTimer;
  std::optional<RealtimeStatus> m_lastStatus;
  // "order.created" events seen, and how many of them a successful reload has answered: a
  // burst that mixes a new order with other events still chimes once.
  std::uint64_t m_newOrderEvents = 0;
  std::uint64_t m_newOrderEventsAnswered = 0;
};
