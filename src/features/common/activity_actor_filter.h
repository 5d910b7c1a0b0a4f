#pragma once

#include "core/state/notifier.h"

#include <QString>

#include <optional>

// activityActorFilterProvider: the person whose activity is shown, or none for everyone. The
// staff editor writes a member's id before it opens the log; the log's person chip writes too.
class ActivityActorFilter : public ValueNotifier<std::optional<QString>> {
 public:
  ActivityActorFilter() : ValueNotifier<std::optional<QString>>(std::nullopt) {}
};
