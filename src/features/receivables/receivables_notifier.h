#pragma once

#include "core/state/async_notifier.h"
#include "features/receivables/receivable.h"

#include <QList>
#include <QString>

class RealtimeClient;
class ReceivablesRepository;

// receivablesProvider entry: one branch's receivables of one status. Every closed bill, of
// any branch, may have put something on account, so each "session.closed" reloads it.
class ReceivablesNotifier : public AsyncNotifier<QList<Receivable>> {
 public:
  ReceivablesNotifier(QString branchId, QString status, ReceivablesRepository &repository,
                      RealtimeClient &realtime);

  const QString &branchId() const { return m_branchId; }
  const QString &status() const { return m_status; }

 protected:
  QCoro::Task<Result<QList<Receivable>>> fetch() override;

 private:
  QString m_branchId;
  QString m_status;
  ReceivablesRepository &m_repository;
};
