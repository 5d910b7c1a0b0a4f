/*
 * Creates a notifier for each branch and status asked for, and lets a change reach all that are
 * alive.
 */
#include "features/receivables/receivables_family.h"

#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "features/receivables/receivables_repository.h"

// Both services are looked up once, here, and captured by reference, so they must outlive the
// family and its notifiers.
ReceivablesFamily::ReceivablesFamily(StateScope &scope)
    : m_family(FamilyLifetime::DisposedWhenUnwatched,
               [&repository = scope.read<ReceivablesRepository>(),
                &realtime = scope.read<RealtimeClient>()](const Key &key) {
                 return std::make_unique<ReceivablesNotifier>(key.first, key.second, repository,
                                                              realtime);
               }) {}

void ReceivablesFamily::invalidateAll() {
  m_family.forEach([](const Key &, ReceivablesNotifier &entry) { entry.invalidate(); });
}
