#pragma once

#include "core/state/notifier.h"
#include "models/app_user.h"

#include <optional>

class StateScope;

// currentUserProvider: the user while signed in, none in every other state (the two-factor
// and password-change steps included). A sign-in's scope has its own, which keeps that
// sign-in's user to the end: what was loaded for the user goes with the scope and is never
// reloaded for nobody, or for the next user.
class CurrentUserNotifier : public ValueNotifier<std::optional<AppUser>> {
 public:
  explicit CurrentUserNotifier(StateScope &scope);
  // A holder set from outside, for screens tested without the sign-in flow.
  CurrentUserNotifier() = default;
};
