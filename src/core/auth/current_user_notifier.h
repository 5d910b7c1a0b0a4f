#pragma once

#include "core/state/notifier.h"
#include "models/app_user.h"

#include <optional>

class StateScope;

// currentUserProvider: the user while signed in, none in every other state (the two-factor
// and password-change steps included).
class CurrentUserNotifier : public ValueNotifier<std::optional<AppUser>> {
 public:
  explicit CurrentUserNotifier(StateScope &scope);
  // A holder set from outside, for screens tested without the sign-in flow.
  CurrentUserNotifier() = default;
};
