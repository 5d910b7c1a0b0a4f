#pragma once

#include "core/api/result.h"
#include "features/receivables/receivable.h"
#include "models/json.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

class ApiClient;
class StateScope;

// The receivables of a branch and their collection; each call is one request.
class ReceivablesRepository {
 public:
  explicit ReceivablesRepository(StateScope &scope);
  explicit ReceivablesRepository(ApiClient &api) : m_api(api) {}

  // The branch's receivables of one status ("open" or "settled"), in the server's order.
  QCoro::Task<Result<QList<Receivable>>> fetchReceivables(QString branchId, QString status);
  // Records a payment towards the receivable and answers it as it stands afterwards.
  QCoro::Task<Result<Receivable>> collectReceivable(QString receivableId, qint64 amount,
                                                    QString method);

  // The collection body, in the key order the server is sent.
  static Json collectBody(qint64 amount, const QString &method);

 private:
  ApiClient &m_api;
};
