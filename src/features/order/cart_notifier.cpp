/*
 * Holds the cart of one table and sends it as an order. An edit builds a changed copy of the state
 * and publishes it with setValue, and line edits are refused while a send is under way. A send
 * publishes its key before it waits for the server, and the outcome decides whether that key is
 * kept for the retry or dropped. After success the cart keeps only what a replayed answer did not
 * cover, then the bill and the tables are brought up to date.
 */
#include "features/order/cart_notifier.h"

#include "core/state/state_scope.h"
#include "features/bill/bill_family.h"
#include "features/bill/sessions_repository.h"
#include "features/bill/table_data_links.h"

#include <QPointer>
#include <QUuid>

#include <algorithm>

namespace {

OrderedMap<CartLine> withLine(const OrderedMap<CartLine> &lines, const CartLine &line) {
  OrderedMap<CartLine> copy = lines;
  copy.insert(line.product().id(), line);
  return copy;
}

OrderedMap<CartLine> withoutLine(const OrderedMap<CartLine> &lines, const QString &productId) {
  OrderedMap<CartLine> copy;
  for (const auto &[id, line] : lines)
    if (id != productId) copy.insert(id, line);
  return copy;
}

// Only a refusal proves the order was not placed; after anything else (no answer, a
// gateway's 5xx, an answer that cannot be read) it may stand, and a new key would place it
// twice.
bool mayHaveBeenPlaced(const AppError &error) {
  // A 503, or an error that is no ApiError, keeps the key; a 422 drops it. The code
  // request_in_progress is the exception among the 4xx, as an earlier request with the same key
  // may still succeed.
  const ApiError *api = error.as<ApiError>();
  if (!api || api->status < 400 || api->status >= 500) return true;
  return api->code == QLatin1String("request_in_progress");
}

}  // namespace

CartNotifier::CartNotifier(StateScope &scope, QString tableId)
    : m_tableId(std::move(tableId)),
      m_repository(scope.read<SessionsRepository>()),
      m_bills(scope.read<BillFamily>()),
      m_links(scope.read<TableDataLinks>()) {}

// Carries sending and pendingKey over unchanged, so editing the cart after a failed send does not
// lose the key the retry needs.
void CartNotifier::replaceLines(OrderedMap<CartLine> lines) {
  CartState::Fields next = value().data();
  next.lines = std::move(lines);
  setValue(CartState(std::move(next)));
}

void CartNotifier::add(const Product &product) {
  if (!product.canBeOrdered() || value().sending()) return;
  const CartLine *existing = value().lines().find(product.id());
  const qint64 quantity = existing ? existing->quantity() : 0;
  if (quantity >= maxQuantity) return;
  // A new line starts at 0 and becomes 1 below; an existing one keeps its note.
  CartLine::Fields line = existing ? existing->data() : CartLine::Fields{product, 0, {}};
  line.quantity = quantity + 1;
  replaceLines(withLine(value().lines(), CartLine(std::move(line))));
}

void CartNotifier::setQuantity(const QString &productId, qint64 quantity) {
  const CartLine *existing = value().lines().find(productId);
  if (!existing || value().sending()) return;
  if (quantity <= 0) {
    replaceLines(withoutLine(value().lines(), productId));
    return;
  }
  CartLine::Fields line = existing->data();
  // Zero and less were handled above, so this only caps the top: 120 becomes 99.
  line.quantity = std::clamp<qint64>(quantity, 1, maxQuantity);
  replaceLines(withLine(value().lines(), CartLine(std::move(line))));
}

void CartNotifier::setNote(const QString &productId, const QString &text) {
  const CartLine *existing = value().lines().find(productId);
  if (!existing || value().sending()) return;
  CartLine::Fields line = existing->data();
  line.note = text.trimmed();
  replaceLines(withLine(value().lines(), CartLine(std::move(line))));
}

void CartNotifier::clear() {
  m_sentSnapshot = {};
  setValue(CartState());
}

OrderedMap<CartLine> CartNotifier::linesBeyondSnapshot(const OrderedMap<CartLine> &lines,
                                                       const OrderedMap<CartLine> &snapshot) {
  OrderedMap<CartLine> beyond;
  // Three in the cart against two in the snapshot leaves one, two against two leaves no line, and
  // a product missing from the snapshot stays whole.
  for (const auto &[id, line] : lines) {
    const CartLine *sent = snapshot.find(id);
    const qint64 alreadySent = sent ? sent->quantity() : 0;
    if (line.quantity() <= alreadySent) continue;
    CartLine::Fields rest = line.data();
    rest.quantity = line.quantity() - alreadySent;
    beyond.insert(id, CartLine(std::move(rest)));
  }
  return beyond;
}

QCoro::Task<std::optional<AppError>> CartNotifier::send(QString branchId) {
  if (value().lines().isEmpty() || value().sending()) co_return std::nullopt;
  // A retry keeps the snapshot of the first attempt, because a replayed answer stands for that
  // attempt and not for later edits.
  if (!value().pendingKey()) m_sentSnapshot = value().lines();
  const QString key =
      value().pendingKey().value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
  const OrderedMap<CartLine> lines = value().lines();
  // Published before the wait, so a second send or an edit made meanwhile sees sending() and
  // returns.
  setValue(CartState({lines, true, key}));

  QList<CartLine> sent;
  for (const auto &[id, line] : lines) sent.append(line);
  QPointer<CartNotifier> self(this);
  const Result<PlacedOrder> result = co_await m_repository.placeOrder(m_tableId, key, sent);
  // The notifier may be destroyed during the wait; then only locals may be touched.
  if (!self) co_return result.error() ? std::optional<AppError>(*result.error()) : std::nullopt;

  if (const AppError *error = result.error()) {
    const bool keepKey = mayHaveBeenPlaced(*error);
    setValue(
        CartState({value().lines(), false, keepKey ? std::optional<QString>(key) : std::nullopt}));
    if (const ApiError *api = error->as<ApiError>();
        api && api->code == QLatin1String("product_unavailable"))
      m_links.productsChanged(branchId);
    co_return *error;
  }

  const PlacedOrder &placed = *result.value();
  // Without a replay the lines just sent are the order, and the cart empties.
  const OrderedMap<CartLine> left = placed.replayed()
                                        ? linesBeyondSnapshot(value().lines(), m_sentSnapshot)
                                        : OrderedMap<CartLine>();
  m_sentSnapshot = {};
  setValue(CartState({left, false, std::nullopt}));
  m_bills.of(m_tableId).setBill(placed.bill());
  m_links.tablesChanged(branchId);
  co_return std::nullopt;
}
