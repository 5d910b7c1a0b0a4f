/*
 * Turns permissions and feature flags into an ordered list of tabs, and maps tabs and roles to
 * icons and translated texts. Nothing is kept between calls, so the list has to be asked for again
 * when the user or a flag changes, and the texts when the language does.
 */
#include "shell/shell_tabs.h"

#include "core/i18n/translations.h"

QList<AppRoute> shellTabRoutes(const std::optional<AppUser> &user, const FeatureFlags &flags) {
  // Checks the optional first, so with no user each permission counts as missing and is never
  // looked up.
  const auto has = [&user](Permission permission) {
    return user && user->hasPermission(permission);
  };
  const bool floor = has(Permission::floor);
  // The flag is asked only once the permission is there. An empty std::function would throw at
  // that point, so callers pass a real one.
  const bool menu = has(Permission::menuManage) && flags(Feature::menuManagement);
  const bool reports = has(Permission::reports) && flags(Feature::reportsTab);
  // Kitchen staff without the floor get their board whatever the flag says.
  const bool kitchen = has(Permission::kitchen) && (!floor || flags(Feature::kitchenTab));

  QList<AppRoute> tabs;
  if (floor) tabs << AppRoute::FloorRoute;
  // The kitchen has two possible places, and the conditions exclude each other, so it is added at
  // most once. With everything granted the order is floor, menu, kitchen, reports, profile; with
  // only kitchen and reports it is kitchen, reports, profile.
  if (kitchen && !floor) tabs << AppRoute::KitchenRoute;
  if (menu) tabs << AppRoute::MenuRoute;
  if (kitchen && floor) tabs << AppRoute::KitchenRoute;
  if (reports) tabs << AppRoute::ReportsRoute;
  tabs << AppRoute::ProfileRoute;
  return tabs;
}

ShellNavItem shellNavItem(AppRoute tab, const Translations &t) {
  switch (tab) {
    case AppRoute::FloorRoute:
      return {QStringLiteral("table_restaurant_outlined"),
              QStringLiteral("table_restaurant_rounded"), t.text(TextKey(u"nav.tables"))};
    case AppRoute::KitchenRoute:
      return {QStringLiteral("soup_kitchen_outlined"), QStringLiteral("soup_kitchen_rounded"),
              t.text(TextKey(u"nav.kitchen"))};
    case AppRoute::MenuRoute:
      return {QStringLiteral("restaurant_menu_outlined"), QStringLiteral("restaurant_menu_rounded"),
              t.text(TextKey(u"nav.menu"))};
    case AppRoute::ReportsRoute:
      return {QStringLiteral("insights_outlined"), QStringLiteral("insights_rounded"),
              t.text(TextKey(u"nav.reports"))};
    case AppRoute::ProfileRoute:
    // A route that is not a tab also gets the profile's icons and label.
    default:
      return {QStringLiteral("person_outline_rounded"), QStringLiteral("person_rounded"),
              t.text(TextKey(u"nav.profile"))};
  }
}

QString roleLabel(Role role, const Translations &t) {
  switch (role) {
    case Role::owner:
      return t.text(TextKey(u"roles.owner"));
    case Role::manager:
      return t.text(TextKey(u"roles.manager"));
    case Role::waiter:
      return t.text(TextKey(u"roles.waiter"));
    case Role::kitchen:
      return t.text(TextKey(u"roles.kitchen"));
    case Role::custom:
      // Leaves the switch for the return below, which also serves a value outside the enum.
      // Without a default case, compilers can warn when a new role is not handled.
      break;
  }
  return t.text(TextKey(u"roles.custom"));
}
