/*
 * Holds the open bill of one table and brings it up to date in two ways: loading it again after
 * events, reconnects and kitchen changes, or taking the bill an action's answer carries. Actions
 * draw rising tickets, and a close records the highest one drawn, so answers to older actions are
 * dropped. When a reload finds the held bill gone, the bill is fetched by id and handed to the
 * last closed bills. Coroutines check a QPointer after waiting, before they touch members, because
 * the notifier may be destroyed meanwhile.
 */
#include "features/bill/bill_notifier.h"

#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "features/bill/last_closed_bill_notifier.h"
#include "features/bill/sessions_repository.h"
#include "features/bill/table_data_links.h"
#include "features/kitchen/kitchen_repository.h"

#include <QPointer>

#include <utility>

namespace {

// Accepts a single "table_id" or a list in "table_ids": with ["t1", "t2"] the event concerns t2
// but not t3. Types are checked before comparing, so data of another shape just does not match.
bool namesTable(const Json &data, const std::string &tableId) {
  if (!data.is_object()) return false;
  if (const auto id = data.find("table_id"); id != data.end() && id->is_string() && *id == tableId)
    return true;
  const auto ids = data.find("table_ids");
  if (ids == data.end() || !ids->is_array()) return false;
  for (const Json &each : *ids)
    if (each.is_string() && each == tableId) return true;
  return false;
}

// The answer of actions that need a held bill when there is none; no request is sent then.
AppError noBill() {
  return GenericError{QStringLiteral("no bill")};
}

}  // namespace

BillNotifier::BillNotifier(StateScope &scope, QString tableId)
    : m_tableId(std::move(tableId)),
      m_repository(scope.read<SessionsRepository>()),
      m_kitchen(scope.read<KitchenRepository>()),
      m_lastClosed(scope.read<LastClosedBillFamily>()),
      m_links(scope.read<TableDataLinks>()) {
  RealtimeClient &realtime = scope.read<RealtimeClient>();
  connect(&realtime, &RealtimeClient::eventReceived, this, &BillNotifier::onEvent);
  // The present status is the starting point for onStatus. Left unset, the first change to
  // connected would not count as a return and would load nothing.
  m_status = realtime.status();
  connect(&realtime, &RealtimeClient::statusChanged, this, &BillNotifier::onStatus);
  reload();
}

QCoro::Task<Result<std::optional<Bill>>> BillNotifier::fetch() {
  return m_repository.sessionOfTable(m_tableId);
}

// Folds two cases into one: no value loaded, and a loaded value saying the table is free. Callers
// that must tell them apart read value() instead.
std::optional<Bill> BillNotifier::heldBill() const {
  const std::optional<Bill> *held = value().valueOrNull();
  return held ? *held : std::nullopt;
}

void BillNotifier::onEvent(const RealtimeEvent &event) {
  // A new service charge or rounding rule changes the total of every open bill, and the
  // event names no table.
  if (event.type == u"settings.changed" || namesTable(event.data, m_tableId.toStdString()))
    refresh();
}

void BillNotifier::onStatus(RealtimeStatus status) {
  // Events sent while the channel was down are lost: back online, the bill may be stale.
  const std::optional<RealtimeStatus> previous = std::exchange(m_status, status);
  // Only a change into connected reloads; a repeated connected status does nothing.
  if (status == RealtimeStatus::connected && previous && *previous != status) refresh();
}

QCoro::Task<> BillNotifier::refresh() {
  // The bill is copied before the load, since afterwards its id could no longer be read from the
  // state.
  const std::optional<Bill> old = heldBill();
  QPointer<BillNotifier> self(this);
  // Called after a change (an event, an action): a load that left before it may predate it.
  co_await AsyncNotifier::refresh();
  if (!self) co_return;
  const std::optional<Bill> *now = value().valueOrNull();
  // Only a loaded answer without a bill counts as gone; a missing value proves nothing. The closed
  // bill is fetched without waiting, so refresh may finish before it arrives.
  if (old && now && !*now) loadClosed(old->id());
}

QCoro::Task<> BillNotifier::loadClosed(QString sessionId) {
  QPointer<BillNotifier> self(this);
  const Result<Bill> result = co_await m_repository.sessionById(sessionId);
  if (!self) co_return;
  // A failed fetch changes nothing, and a bill that is still open is not recorded as closed.
  if (const Bill *bill = result.value(); bill && bill->status() != BillStatus::open)
    m_lastClosed.set(m_tableId, *bill);
}

bool BillNotifier::applyAction(std::uint64_t ticket, std::optional<Bill> bill) {
  // If action 3 is under way when close 4 is answered, m_closedThrough becomes 4 and the answer to
  // 3 is dropped, while one to action 5 is shown.
  if (ticket <= m_closedThrough) return false;
  setData(std::move(bill));
  return true;
}

void BillNotifier::setBill(Bill bill) {
  // A fresh ticket is above any recorded close, so this bill is always taken.
  applyAction(startAction(), std::move(bill));
}

std::optional<AppError> BillNotifier::finish(std::uint64_t ticket, const Result<Bill> &result) {
  if (const AppError *error = result.error()) return *error;
  // An answer dropped for its ticket still returns no error: the request itself succeeded.
  applyAction(ticket, *result.value());
  return std::nullopt;
}

QCoro::Task<std::optional<AppError>> BillNotifier::runOnBill(Action action) {
  const std::optional<Bill> held = heldBill();
  if (!held) co_return noBill();
  const std::uint64_t ticket = startAction();
  QPointer<BillNotifier> self(this);
  // The action gets a copy of the bill held at the start, so a reload during the wait cannot
  // change which bill it was meant for.
  const Result<Bill> result = co_await action(m_repository, *held);
  // With the notifier gone there is no state to update, but the caller still learns how the
  // request ended.
  if (!self) co_return result.error() ? std::optional<AppError>(*result.error()) : std::nullopt;
  co_return finish(ticket, result);
}

// Each action is named before it is awaited: GCC 12 destroys the captures of a lambda written
// inside a co_await expression twice.
QCoro::Task<std::optional<AppError>> BillNotifier::addDiscount(AdjustReason reason, QString type,
                                                               qint64 value,
                                                               std::optional<QString> itemId) {
  Action action = [reason, type, value, itemId](SessionsRepository &repository, const Bill &bill) {
    return repository.addDiscount(bill.id(), reason, type, value, itemId);
  };
  co_return co_await runOnBill(std::move(action));
}

QCoro::Task<std::optional<AppError>> BillNotifier::compItem(QString itemId, AdjustReason reason) {
  // The request needs only the item id, yet runOnBill still refuses it when no bill is held.
  Action action = [itemId, reason](SessionsRepository &repository, const Bill &) {
    return repository.compItem(itemId, reason);
  };
  co_return co_await runOnBill(std::move(action));
}

QCoro::Task<std::optional<AppError>> BillNotifier::removeAdjustment(QString adjustmentId) {
  Action action = [adjustmentId](SessionsRepository &repository, const Bill &) {
    return repository.removeAdjustment(adjustmentId);
  };
  co_return co_await runOnBill(std::move(action));
}

QCoro::Task<std::optional<AppError>> BillNotifier::setServiceWaived(bool waived) {
  Action action = [waived](SessionsRepository &repository, const Bill &bill) {
    return repository.setServiceWaived(bill.id(), waived);
  };
  co_return co_await runOnBill(std::move(action));
}

// Does not go through runOnBill, so it is sent even when no bill is held; the item id alone names
// the line.
QCoro::Task<std::optional<AppError>> BillNotifier::cancelItem(QString itemId, QString reason,
                                                              std::optional<qint64> quantity) {
  const std::uint64_t ticket = startAction();
  QPointer<BillNotifier> self(this);
  const Result<Bill> result = co_await m_repository.cancelItem(itemId, reason, quantity);
  if (!self) co_return result.error() ? std::optional<AppError>(*result.error()) : std::nullopt;
  co_return finish(ticket, result);
}

QCoro::Task<std::optional<AppError>> BillNotifier::close(QList<Payment> payments,
                                                         std::optional<AdjustReason> acceptShort,
                                                         std::optional<QString> overpay) {
  const std::optional<Bill> held = heldBill();
  if (!held) co_return noBill();
  // The number itself is not needed, but drawing it keeps the close in the count of started
  // actions.
  startAction();
  QPointer<BillNotifier> self(this);
  const Result<Bill> result =
      co_await m_repository.close(held->id(), payments, acceptShort, overpay);
  if (const AppError *error = result.error()) co_return *error;
  if (!self) co_return std::nullopt;
  // A close is final: no answer to an action started before it arrived brings the bill back.
  m_closedThrough = m_actionsStarted;
  setData(std::nullopt);
  // The branch comes from the copy in held, as the state has just been emptied.
  m_links.tablesChanged(held->branchId());
  co_return std::nullopt;
}

QCoro::Task<std::optional<AppError>> BillNotifier::reopen(QString sessionId, QString reason) {
  const std::uint64_t ticket = startAction();
  QPointer<BillNotifier> self(this);
  const Result<Bill> result = co_await m_repository.reopenSession(sessionId, reason);
  if (const AppError *error = result.error()) co_return *error;
  if (!self) co_return std::nullopt;
  const Bill &bill = *result.value();
  // The closed bill is withdrawn before the open one is shown, so listeners do not find the same
  // bill in both places.
  m_lastClosed.set(m_tableId, std::nullopt);
  applyAction(ticket, bill);
  m_links.tablesChanged(bill.branchId());
  co_return std::nullopt;
}

// Takes no ticket, because the kitchen's answer carries no bill; the new state comes from the
// reload.
QCoro::Task<std::optional<AppError>> BillNotifier::markServed(QList<QString> itemIds) {
  QPointer<BillNotifier> self(this);
  const Result<std::monostate> result = co_await m_kitchen.markPrep(itemIds, PrepStatus::served);
  if (const AppError *error = result.error()) co_return *error;
  if (!self) co_return std::nullopt;
  co_await refresh();
  if (!self) co_return std::nullopt;
  // A line of the last closed bill can still be served; its card shows the new state too.
  if (!heldBill())
    if (const std::optional<Bill> closed = m_lastClosed.current(m_tableId))
      co_await loadClosed(closed->id());
  co_return std::nullopt;
}
