/*
 * Loads one list on construction and again whenever a bill is closed.
 */
#include "features/receivables/receivables_notifier.h"

#include "core/realtime/realtime_client.h"
#include "core/realtime/realtime_event.h"
#include "features/receivables/receivables_repository.h"

ReceivablesNotifier::ReceivablesNotifier(QString branchId, QString status,
                                         ReceivablesRepository &repository,
                                         RealtimeClient &realtime)
    : m_branchId(std::move(branchId)), m_status(std::move(status)), m_repository(repository) {
  // With this as the context object, Qt drops the connection when the notifier is destroyed, so no
  // event reaches a dead one.
  connect(&realtime, &RealtimeClient::eventReceived, this, [this](const RealtimeEvent &event) {
    if (event.type == QLatin1String("session.closed")) invalidate();
  });
  // Starts the first load after the members that fetch() reads are set.
  reload();
}

QCoro::Task<Result<QList<Receivable>>> ReceivablesNotifier::fetch() {
  return m_repository.fetchReceivables(m_branchId, m_status);
}
