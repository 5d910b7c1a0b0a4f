#pragma once

#include "models/cart_line.h"
#include "models/ordered_map.h"
#include "models/value_record.h"

#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// The cart of one table: its lines by product id in the order they were first added, and
// the idempotency key of the send in flight or of the one to be retried.
class CartState {
 public:
  struct Fields {
    OrderedMap<CartLine> lines;
    bool sending = false;
    std::optional<QString> pendingKey;
  };

  static constexpr std::string_view recordName = "CartState";
  static constexpr auto recordFields() {
    return std::tuple{field("lines", &Fields::lines), field("sending", &Fields::sending),
                      field("pendingKey", &Fields::pendingKey)};
  }

  CartState() = default;
  explicit CartState(Fields fields) : m_fields(std::move(fields)) {}

  const OrderedMap<CartLine> &lines() const { return m_fields.lines; }
  bool sending() const { return m_fields.sending; }
  const std::optional<QString> &pendingKey() const { return m_fields.pendingKey; }

  // Items in the cart: the sum of the quantities, not the number of lines.
  qint64 count() const {
    qint64 sum = 0;
    for (const auto &[id, line] : m_fields.lines) sum += line.quantity();
    return sum;
  }
  qint64 total() const {
    qint64 sum = 0;
    for (const auto &[id, line] : m_fields.lines)
      sum += line.product().priceInForce() * line.quantity();
    return sum;
  }
  qint64 quantityOf(const QString &productId) const {
    const CartLine *line = m_fields.lines.find(productId);
    return line ? line->quantity() : 0;
  }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
