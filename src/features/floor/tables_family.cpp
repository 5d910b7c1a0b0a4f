/*
 * Supplies the factory that builds a branch's notifier, and lets a retry invalidate one that
 * exists.
 */
#include "features/floor/tables_family.h"

#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "features/branches/venue_repository.h"
#include "features/floor/live_reload_delays.h"

// Repository and realtime client are captured by reference and must outlive the family; the delay
// is copied.
TablesFamily::TablesFamily(StateScope &scope)
    : m_family(
          FamilyLifetime::Kept,
          [&repository = scope.read<VenueRepository>(), &realtime = scope.read<RealtimeClient>(),
           delay = scope.read<LiveReloadDelays>().tables](const QString &branchId) {
            return std::make_unique<TablesNotifier>(branchId, repository, realtime, delay);
          }) {}

void TablesFamily::retry(const QString &branchId) {
  // A branch without a notifier is left alone.
  if (auto entry = m_family.find(branchId)) entry->invalidate();
}
