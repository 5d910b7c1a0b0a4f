/*
 * Gives each branch id its own summary notifier through a lambda that captures the repository and
 * realtime client by reference, so both must outlive the family; the delay is copied once, at
 * construction.
 */
#include "features/floor/floor_summary_family.h"

#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "features/floor/live_reload_delays.h"
#include "features/reports/reports_repository.h"

FloorSummaryFamily::FloorSummaryFamily(StateScope &scope)
    : m_family(
          FamilyLifetime::Kept,
          [&repository = scope.read<ReportsRepository>(), &realtime = scope.read<RealtimeClient>(),
           delay = scope.read<LiveReloadDelays>().floorSummary](const QString &branchId) {
            return std::make_unique<FloorSummaryNotifier>(branchId, repository, realtime, delay);
          }) {}
