#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <variant>

// Arguments of the two table pages. Their printed form and hash follow the router's own
// argument records: a leading key that is always none, then the fields.
struct OrderRouteArgs {
  QString tableId;
  std::optional<QString> tableName;
  std::optional<QString> branchId;

  bool operator==(const OrderRouteArgs &) const = default;
  QString toString() const;
};

struct BillRouteArgs {
  QString tableId;
  std::optional<QString> tableName;

  bool operator==(const BillRouteArgs &) const = default;
  QString toString() const;
};

size_t qHash(const OrderRouteArgs &args, size_t seed = 0) noexcept;
size_t qHash(const BillRouteArgs &args, size_t seed = 0) noexcept;

using RouteArgs = std::variant<std::monostate, OrderRouteArgs, BillRouteArgs>;
