#pragma once

#include "core/api/app_error.h"
#include "core/api/result.h"
#include "core/realtime/realtime_status.h"
#include "core/state/async_notifier.h"
#include "models/adjust_reason.h"
#include "models/bill.h"
#include "models/payment.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>

class KitchenRepository;
class LastClosedBillFamily;
class RealtimeClient;
class SessionsRepository;
class StateScope;
class TableDataLinks;
struct RealtimeEvent;

// The open bill of one table (none when the table is free), kept current from the events
// that name the table and reloaded when the realtime channel comes back. Every action is one
// request; on success the state takes the bill the server answers when it arrives, unless a
// close was shown meanwhile.
class BillNotifier : public AsyncNotifier<std::optional<Bill>> {
  Q_OBJECT
 public:
  using Action = std::function<QCoro::Task<Result<Bill>>(SessionsRepository &, const Bill &)>;

  BillNotifier(StateScope &scope, QString tableId);

  const QString &tableId() const { return m_tableId; }
  // The bill in the present value; none while nothing is loaded or the table is free.
  std::optional<Bill> heldBill() const;

  // Loads again; a failure keeps what is shown. When the held bill went away meanwhile,
  // fetches it by id to offer reopening.
  QCoro::Task<> refresh();
  QCoro::Task<> loadClosed(QString sessionId);
  void setBill(Bill bill);

  // Each returns the error of a failed request, none on success.
  QCoro::Task<std::optional<AppError>> runOnBill(Action action);
  QCoro::Task<std::optional<AppError>> addDiscount(AdjustReason reason, QString type, qint64 value,
                                                   std::optional<QString> itemId = std::nullopt);
  QCoro::Task<std::optional<AppError>> compItem(QString itemId, AdjustReason reason);
  QCoro::Task<std::optional<AppError>> removeAdjustment(QString adjustmentId);
  QCoro::Task<std::optional<AppError>> setServiceWaived(bool waived);
  QCoro::Task<std::optional<AppError>> cancelItem(QString itemId, QString reason,
                                                  std::optional<qint64> quantity);
  QCoro::Task<std::optional<AppError>> close(QList<Payment> payments,
                                             std::optional<AdjustReason> acceptShort = std::nullopt,
                                             std::optional<QString> overpay = std::nullopt);
  QCoro::Task<std::optional<AppError>> reopen(QString sessionId, QString reason);
  // Marks lines served in the kitchen, then loads the bill again (and the last closed one
  // when that is what the table shows); a failure reloads nothing.
  QCoro::Task<std::optional<AppError>> markServed(QList<QString> itemIds);

 protected:
  QCoro::Task<Result<std::optional<Bill>>> fetch() override;

 private:
  void onEvent(const RealtimeEvent &event);
  void onStatus(RealtimeStatus status);
  // Actions take a ticket when they start; an answer is shown when it arrives unless a close
  // was shown after its action started, so a late reply never brings back a closed bill.
  std::uint64_t startAction() { return ++m_actionsStarted; }
  bool applyAction(std::uint64_t ticket, std::optional<Bill> bill);
  std::optional<AppError> finish(std::uint64_t ticket, const Result<Bill> &result);

  QString m_tableId;
  SessionsRepository &m_repository;
  KitchenRepository &m_kitchen;
  LastClosedBillFamily &m_lastClosed;
  TableDataLinks &m_links;
  std::uint64_t m_actionsStarted = 0;
  std::uint64_t m_closedThrough = 0;  // the last ticket issued when a close was shown
  std::optional<RealtimeStatus> m_status;
};
