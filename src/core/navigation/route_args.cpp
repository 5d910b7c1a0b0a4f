/*
 * Writes the arguments of the order and bill routes as text and hashes them, with helpers for the
 * fields that may be absent.
 */
#include "core/navigation/route_args.h"

namespace {
// The key field is always none; it contributes one fixed value.
constexpr size_t kNoKeyHash = 0x9e3779b9u;

QString optionalText(const std::optional<QString> &value) {
  return value ? *value : QStringLiteral("null");
}

size_t optionalHash(const std::optional<QString> &value, size_t seed) {
  return value ? qHash(*value, seed) : qHash(0, seed);
}
}  // namespace

QString OrderRouteArgs::toString() const {
  // All values go in with one arg() call, so a "%2" inside a table id is not filled in.
  return QStringLiteral("OrderRouteArgs{key: null, tableId: %1, tableName: %2, branchId: %3}")
      .arg(tableId, optionalText(tableName), optionalText(branchId));
}

QString BillRouteArgs::toString() const {
  return QStringLiteral("BillRouteArgs{key: null, tableId: %1, tableName: %2}")
      .arg(tableId, optionalText(tableName));
}

size_t qHash(const OrderRouteArgs &args, size_t seed) noexcept {
  // Each field is hashed with the same seed, and an absent one hashes as the number 0.
  return kNoKeyHash ^ qHash(args.tableId, seed) ^ optionalHash(args.tableName, seed) ^
         optionalHash(args.branchId, seed);
}

size_t qHash(const BillRouteArgs &args, size_t seed) noexcept {
  return kNoKeyHash ^ qHash(args.tableId, seed) ^ optionalHash(args.tableName, seed);
}
