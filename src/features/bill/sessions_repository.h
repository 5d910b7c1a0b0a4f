#pragma once

#include "core/api/result.h"
#include "models/cart_line.h"
#include "models/adjust_reason.h"
#include "models/bill.h"
#include "models/json.h"
#include "models/payment.h"
#include "models/placed_order.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class ApiClient;
class StateScope;

// Every request about table sessions (bills). Each call is one request; every call but
// placeOrder answers the session as it stands after the request.
class SessionsRepository {
 public:
  explicit SessionsRepository(StateScope &scope);
  explicit SessionsRepository(ApiClient &api) : m_api(api) {}

  // None when the table has no open session.
  QCoro::Task<Result<std::optional<Bill>>> sessionOfTable(QString tableId);
  QCoro::Task<Result<Bill>> sessionById(QString sessionId);
  QCoro::Task<Result<PlacedOrder>> placeOrder(QString tableId, QString idempotencyKey,
                                              QList<CartLine> lines);
  QCoro::Task<Result<Bill>> addDiscount(QString sessionId, AdjustReason reason, QString type,
                                        qint64 value, std::optional<QString> itemId);
  QCoro::Task<Result<Bill>> compItem(QString itemId, AdjustReason reason);
  QCoro::Task<Result<Bill>> removeAdjustment(QString adjustmentId);
  QCoro::Task<Result<Bill>> setServiceWaived(QString sessionId, bool waived);
  QCoro::Task<Result<Bill>> cancelItem(QString itemId, QString reason,
                                       std::optional<qint64> quantity);
  QCoro::Task<Result<Bill>> close(QString sessionId, QList<Payment> payments,
                                  std::optional<AdjustReason> acceptShort,
                                  std::optional<QString> overpay);
  QCoro::Task<Result<Bill>> reopenSession(QString sessionId, QString reason);

  // The request bodies, in the key order the server is sent.
  static Json orderBody(const QString &idempotencyKey, const QList<CartLine> &lines);
  static Json discountBody(const AdjustReason &reason, const QString &type, qint64 value,
                           const std::optional<QString> &itemId);
  static Json cancelBody(const QString &reason, std::optional<qint64> quantity);
  static Json closeBody(const QList<Payment> &payments,
                        const std::optional<AdjustReason> &acceptShort,
                        const std::optional<QString> &overpay);

 private:
  ApiClient &m_api;
};
