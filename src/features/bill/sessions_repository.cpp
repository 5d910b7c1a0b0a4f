/*
 * Turns calls about table sessions into HTTP requests and their JSON answers into models. Each
 * request method builds its path with ids passed through pathSegment, takes a body from one of the
 * body builders where it sends one, and hands the pending call to a reader coroutine. The reader
 * runs inside runGuarded, which gives the caller a Result. The only state is the reference to the
 * ApiClient, so calls do not depend on each other or on an order.
 */
#include "features/bill/sessions_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/api/url_encoding.h"
#include "core/state/state_scope.h"

namespace {

std::string utf8(const QString &text) {
  return text.toStdString();
}

Json reasonBody(const AdjustReason &reason) {
  return Json{{"reason", utf8(reason.reason())}, {"note", utf8(reason.note())}};
}

// Takes the pending call rather than its answer, so that the request and the parsing form one task
// for runGuarded to wrap.
QCoro::Task<Bill> readBill(QCoro::Task<Json> call) {
  co_return Bill::fromJson(co_await std::move(call));
}

QCoro::Task<std::optional<Bill>> readOptionalSession(QCoro::Task<Json> call) {
  // Kept in a named local because session below is an iterator into it.
  const Json answer = co_await std::move(call);
  const auto session = answer.find("session");
  // A missing "session" key and an explicit null are both read as no session.
  if (session == answer.end() || session->is_null()) co_return std::nullopt;
  co_return Bill::fromJson(*session);
}

QCoro::Task<PlacedOrder> readPlacedOrder(QCoro::Task<Json> call) {
  co_return PlacedOrder::fromJson(co_await std::move(call));
}

// Bodies are built outside the coroutines: GCC 12 miscompiles braced literals inside them.
Json waivedBody(bool waived) {
  return Json{{"waived", waived}};
}

Json reopenBody(const QString &reason) {
  return Json{{"reason", utf8(reason)}};
}

}  // namespace

// Only a reference is kept, so the scope's ApiClient must outlive the repository.
SessionsRepository::SessionsRepository(StateScope &scope) : m_api(scope.read<ApiClient>()) {}

// Writes the lines in cart order without merging duplicates: two lines of the same product stay
// two items. A line of product "p1", quantity 2 and no note becomes {"product_id": "p1",
// "quantity": 2}, and an empty cart gives an empty items array.
Json SessionsRepository::orderBody(const QString &idempotencyKey, const QList<CartLine> &lines) {
  Json items = Json::array();
  for (const CartLine &line : lines) {
    Json item{{"product_id", utf8(line.product().id())}, {"quantity", line.quantity()}};
    if (!line.note().isEmpty()) item["note"] = utf8(line.note());
    items.push_back(std::move(item));
  }
  return Json{{"idempotency_key", utf8(idempotencyKey)}, {"items", std::move(items)}};
}

// Assigns the keys one by one so that the optional item_id can come first. Without an itemId the
// key is absent rather than null, while note is written even when it is empty.
Json SessionsRepository::discountBody(const AdjustReason &reason, const QString &type, qint64 value,
                                      const std::optional<QString> &itemId) {
  Json body = Json::object();
  if (itemId) body["item_id"] = utf8(*itemId);
  body["type"] = utf8(type);
  body["value"] = value;
  body["reason"] = utf8(reason.reason());
  body["note"] = utf8(reason.note());
  return body;
}

// A quantity is sent only when given: reason "spill" with 2 gives {"reason": "spill", "quantity":
// 2}, and without it the body holds the reason alone.
Json SessionsRepository::cancelBody(const QString &reason, std::optional<qint64> quantity) {
  Json body{{"reason", utf8(reason)}};
  if (quantity) body["quantity"] = *quantity;
  return body;
}

// Only payments is always there, as an empty array when there are none; accept_short and overpay
// appear just when the caller passes them. The amounts are not added up or compared with the bill
// here.
Json SessionsRepository::closeBody(const QList<Payment> &payments,
                                   const std::optional<AdjustReason> &acceptShort,
                                   const std::optional<QString> &overpay) {
  Json list = Json::array();
  for (const Payment &payment : payments) {
    Json entry{{"method", utf8(payment.method())}, {"amount", payment.amount()}};
    // The customer object is nested in its own payment, so each payment of a split bill can name a
    // different person.
    if (const auto &customer = payment.customer())
      entry["customer"] = Json{{"name", utf8(customer->name())},
                               {"phone", utf8(customer->phone())},
                               {"note", utf8(customer->note())}};
    list.push_back(std::move(entry));
  }
  Json body{{"payments", std::move(list)}};
  if (acceptShort) body["accept_short"] = reasonBody(*acceptShort);
  if (overpay) body["overpay"] = utf8(*overpay);
  return body;
}

// A table without a session is a success holding nullopt, not a failure, so callers have to check
// the Result first and then the optional.
QCoro::Task<Result<std::optional<Bill>>> SessionsRepository::sessionOfTable(QString tableId) {
  co_return co_await runGuarded(readOptionalSession(
      m_api.get(QString::fromLatin1("/tables/%1/session").arg(pathSegment(tableId)))));
}

QCoro::Task<Result<Bill>> SessionsRepository::sessionById(QString sessionId) {
  co_return co_await runGuarded(
      readBill(m_api.get(QString::fromLatin1("/sessions/%1").arg(pathSegment(sessionId)))));
}

// The idempotency key is sent as given and is neither made nor remembered here, so a caller
// repeating the same order must pass the same key again.
QCoro::Task<Result<PlacedOrder>> SessionsRepository::placeOrder(QString tableId,
                                                                QString idempotencyKey,
                                                                QList<CartLine> lines) {
  co_return co_await runGuarded(
      readPlacedOrder(m_api.post(QString::fromLatin1("/tables/%1/orders").arg(pathSegment(tableId)),
                                 orderBody(idempotencyKey, lines))));
}

// The path names the session even when one item is discounted; the item is told only by item_id in
// the body.
QCoro::Task<Result<Bill>> SessionsRepository::addDiscount(QString sessionId, AdjustReason reason,
                                                          QString type, qint64 value,
                                                          std::optional<QString> itemId) {
  co_return co_await runGuarded(
      readBill(m_api.post(QString::fromLatin1("/sessions/%1/discounts").arg(pathSegment(sessionId)),
                          discountBody(reason, type, value, itemId))));
}

QCoro::Task<Result<Bill>> SessionsRepository::compItem(QString itemId, AdjustReason reason) {
  co_return co_await runGuarded(readBill(m_api.post(
      QString::fromLatin1("/order-items/%1/comp").arg(pathSegment(itemId)), reasonBody(reason))));
}

QCoro::Task<Result<Bill>> SessionsRepository::removeAdjustment(QString adjustmentId) {
  co_return co_await runGuarded(
      readBill(m_api.del(QString::fromLatin1("/adjustments/%1").arg(pathSegment(adjustmentId)))));
}

// Sends the wanted state rather than a toggle, so repeating a call with the same value asks for
// the same outcome.
QCoro::Task<Result<Bill>> SessionsRepository::setServiceWaived(QString sessionId, bool waived) {
  co_return co_await runGuarded(readBill(
      m_api.put(QString::fromLatin1("/sessions/%1/service-charge").arg(pathSegment(sessionId)),
                waivedBody(waived))));
}

QCoro::Task<Result<Bill>> SessionsRepository::cancelItem(QString itemId, QString reason,
                                                         std::optional<qint64> quantity) {
  co_return co_await runGuarded(
      readBill(m_api.post(QString::fromLatin1("/order-items/%1/cancel").arg(pathSegment(itemId)),
                          cancelBody(reason, quantity))));
}

QCoro::Task<Result<Bill>> SessionsRepository::close(QString sessionId, QList<Payment> payments,
                                                    std::optional<AdjustReason> acceptShort,
                                                    std::optional<QString> overpay) {
  co_return co_await runGuarded(
      readBill(m_api.post(QString::fromLatin1("/sessions/%1/close").arg(pathSegment(sessionId)),
                          closeBody(payments, acceptShort, overpay))));
}

// The reason goes out as passed, without trimming or an empty check; ReopenBillForm does both
// before it calls its callback.
QCoro::Task<Result<Bill>> SessionsRepository::reopenSession(QString sessionId, QString reason) {
  co_return co_await runGuarded(readBill(m_api.post(
      QString::fromLatin1("/sessions/%1/reopen").arg(pathSegment(sessionId)), reopenBody(reason))));
}
