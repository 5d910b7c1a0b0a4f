/*
 * Makes a BillNotifier for a table id on demand; the factory keeps the scope by reference, so the
 * scope must outlive the family.
 */
#include "features/bill/bill_family.h"

#include "core/state/state_scope.h"

BillFamily::BillFamily(StateScope &scope)
    : m_family(FamilyLifetime::Kept, [&scope](const QString &tableId) {
        return std::make_unique<BillNotifier>(scope, tableId);
      }) {}
