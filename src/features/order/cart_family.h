#pragma once

#include "core/state/family.h"
#include "features/order/cart_notifier.h"

#include <QString>

class StateScope;

// cartProvider: the cart of each table, kept for the life of the client so unsent lines
// are still there when the waiter comes back to the table.
class CartFamily {
 public:
  explicit CartFamily(StateScope &scope)
      : m_family(FamilyLifetime::Kept, [&scope](const QString &tableId) {
          return std::make_unique<CartNotifier>(scope, tableId);
        }) {}

  CartNotifier &of(const QString &tableId) { return *m_family.get(tableId); }

 private:
  Family<QString, CartNotifier> m_family;
};
