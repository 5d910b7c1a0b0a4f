#pragma once

#include "core/api/app_error.h"
#include "core/state/notifier.h"
#include "features/order/cart_state.h"
#include "models/product.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class BillFamily;
class SessionsRepository;
class StateScope;
class TableDataLinks;

// The unsent order of one table. A send carries an idempotency key that is kept after a
// failure the server may not have seen the end of, so the retry cannot place it twice.
class CartNotifier : public ValueNotifier<CartState> {
 public:
  CartNotifier(StateScope &scope, QString tableId);

  const QString &tableId() const { return m_tableId; }

  void add(const Product &product);
  void setQuantity(const QString &productId, qint64 quantity);
  void setNote(const QString &productId, const QString &text);
  void clear();
  // The error of a failed send; none on success or when there was nothing to send.
  QCoro::Task<std::optional<AppError>> send(QString branchId);

  // What stays of `lines` once an order holding `snapshot` has been placed.
  static OrderedMap<CartLine> linesBeyondSnapshot(const OrderedMap<CartLine> &lines,
                                                  const OrderedMap<CartLine> &snapshot);

  static constexpr qint64 maxQuantity = 99;

 private:
  void replaceLines(OrderedMap<CartLine> lines);

  QString m_tableId;
  SessionsRepository &m_repository;
  BillFamily &m_bills;
  TableDataLinks &m_links;
  // The lines as they were when the present pending key was made.
  OrderedMap<CartLine> m_sentSnapshot;
};
