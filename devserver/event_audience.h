#pragma once

#include "tenant_store.h"

#include <optional>

// Who hears a realtime event: a user who reaches its branch (every branch for an owner; an
// event without a branch concerns the whole company) and holds a right that shows what it
// tells. Read at each event, so a change of the account takes effect at once.
namespace event_audience {
bool hears(const User &user, const QString &type, const std::optional<QString> &branchId);
}  // namespace event_audience
