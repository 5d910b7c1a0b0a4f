/*
 * Checks which tabs a user gets and in what order, and how the brand header picks its initial.
 * Users are built directly from fields, not from JSON, and a lambda stands in for the remote
 * flags, so no server is needed. The expected lists show the flags taking tabs away from a user's
 * rights, never adding any.
 */
#include "shell/shell_tabs.h"
#include "core/config/feature.h"
#include "shell/shell_brand_header.h"

#include "printers.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

using R = AppRoute;

// With no permissions given the own set is empty and the role's preset decides. The custom role
// has an empty preset, so there the listed permissions are all the user has.
AppUser userWith(Role role, OrderedSet<Permission> permissions = {}) {
  AppUser::Fields fields;
  fields.id = QStringLiteral("u-1");
  fields.role = role;
  fields.permissions = std::move(permissions);
  return AppUser(std::move(fields));
}

struct TabCase {
  const char *who;
  std::optional<AppUser> user;
  // Features listed here are switched off; all others count as on.
  QList<Feature> off;
  QList<AppRoute> tabs;
};

TEST(ShellTabs, RightsAndFlagsGiveTheTabsInOrder) {
  const QList<Feature> none;
  // The kitchen tab's flag counts only for users who also have the floor: with it off, floor and
  // kitchen leave just the floor, while kitchen alone keeps its board. The order depends on the
  // floor too: without it the kitchen comes before the menu, with it after. The profile closes
  // every list and is all that is left when there is no user.
  const TabCase cases[] = {
      {"owner",
       userWith(Role::owner),
       none,
       {R::FloorRoute, R::MenuRoute, R::KitchenRoute, R::ReportsRoute, R::ProfileRoute}},
      {"manager",
       userWith(Role::manager),
       none,
       {R::FloorRoute, R::MenuRoute, R::KitchenRoute, R::ReportsRoute, R::ProfileRoute}},
      {"manager, kitchen tab off",
       userWith(Role::manager),
       {Feature::kitchenTab},
       {R::FloorRoute, R::MenuRoute, R::ReportsRoute, R::ProfileRoute}},
      {"manager, menu management off",
       userWith(Role::manager),
       {Feature::menuManagement},
       {R::FloorRoute, R::KitchenRoute, R::ReportsRoute, R::ProfileRoute}},
      {"manager, reports tab off",
       userWith(Role::manager),
       {Feature::reportsTab},
       {R::FloorRoute, R::MenuRoute, R::KitchenRoute, R::ProfileRoute}},
      {"waiter preset", userWith(Role::waiter), none, {R::FloorRoute, R::ProfileRoute}},
      {"kitchen preset", userWith(Role::kitchen), none, {R::KitchenRoute, R::ProfileRoute}},
      {"kitchen only, kitchen tab off",
       userWith(Role::custom, {Permission::kitchen}),
       {Feature::kitchenTab},
       {R::KitchenRoute, R::ProfileRoute}},
      {"kitchen and menu without floor",
       userWith(Role::custom, {Permission::kitchen, Permission::menuManage}),
       none,
       {R::KitchenRoute, R::MenuRoute, R::ProfileRoute}},
      {"floor and kitchen, kitchen tab off",
       userWith(Role::custom, {Permission::floor, Permission::kitchen}),
       {Feature::kitchenTab},
       {R::FloorRoute, R::ProfileRoute}},
      {"reports only, reports tab off",
       userWith(Role::custom, {Permission::reports}),
       {Feature::reportsTab},
       {R::ProfileRoute}},
      {"custom without rights", userWith(Role::custom), none, {R::ProfileRoute}},
      {"nobody (signing out)", std::nullopt, none, {R::ProfileRoute}},
  };
  for (const TabCase &c : cases) {
    const QList<AppRoute> tabs =
        shellTabRoutes(c.user, [&c](Feature feature) { return !c.off.contains(feature); });
    // Compared as route names, so a failure prints readable words in place of enum values.
    QStringList got, want;
    for (AppRoute r : tabs) got << routeName(r);
    for (AppRoute r : c.tabs) want << routeName(r);
    EXPECT_EQ(got, want) << c.who;
  }
}

TEST(ShellBrandHeader, InitialIsTheFirstCharacterInUpperCase) {
  EXPECT_EQ(ShellBrandHeader::initialOf(QStringLiteral("çay evi")), QStringLiteral("Ç"));
  // An empty name gives an empty initial.
  EXPECT_EQ(ShellBrandHeader::initialOf(QString()), QString());
  // A letter with a combining accent and a flag are one character each.
  EXPECT_EQ(ShellBrandHeader::initialOf(QStringLiteral("e\u0301clair")), QStringLiteral("E\u0301"));
  // The flag is two code points, or four UTF-16 units, so taking the first QChar would cut it
  // apart.
  EXPECT_EQ(ShellBrandHeader::initialOf(QStringLiteral("🇹🇷 Kahve")), QStringLiteral("🇹🇷"));
}

}  // namespace
