#include "core/auth/current_user_notifier.h"

#include "core/auth/auth_notifier.h"
#include "core/state/state_scope.h"

CurrentUserNotifier::CurrentUserNotifier(StateScope &scope) {
  watch(scope.read<AuthNotifier>(), this, [this](const AuthState &state) {
    const auto *signedIn = std::get_if<AuthSignedIn>(&state);
    std::optional<AppUser> user =
        signedIn ? std::optional<AppUser>(signedIn->user()) : std::nullopt;
    if (user != value()) setValue(std::move(user));
  });
}
