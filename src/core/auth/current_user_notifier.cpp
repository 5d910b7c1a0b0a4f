/*
 * Derives the current user from the sign-in state and publishes it only when it differs.
 */
#include "core/auth/current_user_notifier.h"

#include "core/auth/auth_notifier.h"
#include "core/state/state_scope.h"

CurrentUserNotifier::CurrentUserNotifier(StateScope &scope) {
  const bool ofSignIn = scope.isSignInScope();
  watch(scope.read<AuthNotifier>(), this, [this, ofSignIn](const AuthState &state) {
    const auto *signedIn = std::get_if<AuthSignedIn>(&state);
    std::optional<AppUser> user =
        signedIn ? std::optional<AppUser>(signedIn->user()) : std::nullopt;
    // A sign-in's scope ignores sign-out and any other user or tenant; changed details of the same
    // user still pass.
    if (ofSignIn && value() &&
        (!user || user->id() != value()->id() || user->tenant().id() != value()->tenant().id()))
      return;
    if (user != value()) setValue(std::move(user));
  });
}
