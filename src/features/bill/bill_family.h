#pragma once

#include "core/state/family.h"
#include "features/bill/bill_notifier.h"

#include <QString>

#include <memory>

class StateScope;

// billProvider: the bill of each table, made when first watched and kept, with its live
// refresh, for as long as the client runs.
class BillFamily {
 public:
  explicit BillFamily(StateScope &scope);

  BillNotifier &of(const QString &tableId) { return *m_family.get(tableId); }
  // The entry if the table's bill has been watched, without making one.
  BillNotifier *find(const QString &tableId) const { return m_family.find(tableId).get(); }

 private:
  Family<QString, BillNotifier> m_family;
};
