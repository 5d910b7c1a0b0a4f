#pragma once

#include "core/state/family.h"
#include "core/state/notifier.h"
#include "models/bill.h"

#include <QString>

#include <memory>
#include <optional>

// The bill last seen closing on a table, shown with the way to reopen it; set by the
// table's BillNotifier.
class LastClosedBillNotifier : public ValueNotifier<std::optional<Bill>> {
 public:
  LastClosedBillNotifier() : ValueNotifier<std::optional<Bill>>(std::nullopt) {}
};

// lastClosedBillProvider: one entry per table, forgotten when the bill screen lets go of it.
class LastClosedBillFamily {
 public:
  LastClosedBillFamily()
      : m_family(FamilyLifetime::DisposedWhenUnwatched,
                 [](const QString &) { return std::make_unique<LastClosedBillNotifier>(); }) {}

  std::shared_ptr<LastClosedBillNotifier> watch(const QString &tableId) {
    return m_family.get(tableId);
  }
  // The entry's bill while a screen holds it.
  std::optional<Bill> current(const QString &tableId) {
    const auto entry = m_family.find(tableId);
    if (!entry) return std::nullopt;
    return entry->value();
  }
  // Sets the entry only while a screen holds it; nobody else would show it.
  void set(const QString &tableId, std::optional<Bill> bill) {
    if (auto entry = m_family.find(tableId)) entry->setValue(std::move(bill));
  }

 private:
  Family<QString, LastClosedBillNotifier> m_family;
};
