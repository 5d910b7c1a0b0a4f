#pragma once

#include "core/config/feature.h"
#include "core/navigation/app_route.h"
#include "models/app_user.h"
#include "shell/shell_nav_item.h"

#include <QList>

#include <functional>
#include <optional>

class Translations;

// Whether a feature flag is on.
using FeatureFlags = std::function<bool(Feature)>;

// The tabs of the home shell for `user`, in order; the profile tab is always last. Without a
// user (a sign-out under way) only the profile tab is left.
QList<AppRoute> shellTabRoutes(const std::optional<AppUser> &user, const FeatureFlags &flags);

// The icons and translated label of a tab.
ShellNavItem shellNavItem(AppRoute tab, const Translations &translations);

// The text of "roles.<role>".
QString roleLabel(Role role, const Translations &translations);
