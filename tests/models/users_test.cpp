/*
 * Checks how AppUser is read from JSON and how its permissions are decided. The cases start from
 * the valid record kUser and change one or two keys through with, without or userWith, so a
 * failure points at the changed key. Reading is strict about the required keys and lenient about
 * role words and permission lists. The permission cases then follow the rights from the wire keys,
 * through the user's own set or the role's preset, to hasPermission.
 */
#include "model_json.h"
#include "models/app_user.h"
#include "models/print_to.h"
#include "printers.h"

#include <gtest/gtest.h>

namespace {

// Holds every required key but neither branch_ids nor permissions, so tests can tell an absent
// list from an empty one.
const Json kUser = parseJson(R"({
  "id": "u1", "email": "ada@example.com", "name": "Ada", "role": "manager",
  "tenant": {"id": "t1", "slug": "cafe", "name": "Café"},
  "password_expires_at": "2025-01-01T00:00:00Z",
  "last_seen": {"whatever": [1, 2]}
})");

// Passing nullopt leaves the permissions key out, which is not the same as passing "[]". The text
// is parsed as JSON, so a caller can also put something other than an array there, such as
// "\"floor\"".
AppUser userWith(const char *role, std::optional<const char *> permissions) {
  Json json = with(kUser, "role", role);
  if (permissions) json["permissions"] = parseJson(*permissions);
  return AppUser::fromJson(json);
}

TEST(AppUserReading, ReadsTheUserAndItsTenant) {
  const AppUser user = AppUser::fromJson(with(kUser, "branch_ids", parseJson(R"(["b1", "b2"])")));
  EXPECT_EQ(user.id(), u"u1");
  EXPECT_EQ(user.role(), Role::manager);
  EXPECT_EQ(user.tenant().slug(), u"cafe");
  EXPECT_EQ(user.tenant().deletionDueAt(), std::nullopt);
  EXPECT_EQ(user.branchIds(), (QList<QString>{QStringLiteral("b1"), QStringLiteral("b2")}));
  EXPECT_EQ(user.passwordExpiresAt(), DateTime::utc(2025, 1, 1));
  EXPECT_TRUE(AppUser::fromJson(kUser).branchIds().isEmpty());
}

TEST(AppUserReading, EveryRequiredKeyFailsWhenAbsentOrMistyped) {
  for (const char *key : {"id", "email", "name", "role", "tenant", "password_expires_at"}) {
    EXPECT_THROW(AppUser::fromJson(without(kUser, key)), ModelReadError) << key;
    // The number 5 is the wrong type for all six keys, since five hold text and tenant holds an
    // object.
    EXPECT_THROW(AppUser::fromJson(with(kUser, key, 5)), ModelReadError) << key;
  }
  // The right type is not enough here: a required date that cannot be read raises an error, where
  // a staff member's last_login_at would just be none.
  EXPECT_THROW(AppUser::fromJson(with(kUser, "password_expires_at", "soon")), ModelReadError);
}

TEST(AppUserReading, DeletionDateIsStrictOnlyForTexts) {
  Json tenant = kUser["tenant"];
  // A value that is not text counts as no date, so 0 gives none; a text has to be a readable date,
  // or the whole user fails.
  EXPECT_EQ(AppUser::fromJson(with(kUser, "tenant", with(tenant, "deletion_due_at", 0)))
                .tenant()
                .deletionDueAt(),
            std::nullopt);
  EXPECT_EQ(AppUser::fromJson(
                with(kUser, "tenant", with(tenant, "deletion_due_at", "2025-02-01T00:00:00Z")))
                .tenant()
                .deletionDueAt(),
            DateTime::utc(2025, 2, 1));
  EXPECT_THROW(AppUser::fromJson(with(kUser, "tenant", with(tenant, "deletion_due_at", "later"))),
               ModelReadError);
}

TEST(AppUserReading, RoleWordsAreExact) {
  EXPECT_EQ(parseRole(u"kitchen"), Role::kitchen);
  EXPECT_EQ(parseRole(u"Owner"), Role::waiter);
  EXPECT_EQ(parseRole(u""), Role::waiter);
  EXPECT_EQ(userWith("chef", std::nullopt).role(), Role::waiter);
}

TEST(Permissions, ArrayGivesOwnSetInPermissionOrderAbsentGivesPreset) {
  // Of the four entries the second "reports" and the number 3 vanish, and billsClose comes first
  // because the set follows the order of Permission.
  const AppUser repeated = userWith("waiter", R"(["reports", "bills.close", "reports", 3])");
  EXPECT_EQ(repeated.permissions().values(),
            (QList<Permission>{Permission::billsClose, Permission::reports}));
  EXPECT_TRUE(userWith("waiter", R"(["nonsense"])").permissions().isEmpty());
  EXPECT_EQ(userWith("waiter", std::nullopt).permissions(), rolePermissions(Role::waiter));
  // A permissions value that is not an array is treated like an absent one, so the preset applies.
  EXPECT_EQ(userWith("waiter", R"("floor")").permissions(), rolePermissions(Role::waiter));
  // Both give a waiter the floor, yet they are different records.
  EXPECT_NE(userWith("waiter", R"(["nonsense"])"), userWith("waiter", std::nullopt));
}

TEST(Permissions, WireKeysAreTheDottedNames) {
  EXPECT_EQ(permissionWireKey(Permission::billsClose), u"bills.close");
  EXPECT_EQ(permissionWireKey(Permission::settingsPayments), u"settings.payments");
  EXPECT_EQ(permissionWireKey(Permission::floor), u"floor");
  EXPECT_EQ(permissionFromWireKey(u"menu.manage"), Permission::menuManage);
  // The enumerator's own spelling is not a wire key; only the dotted form is found.
  EXPECT_EQ(permissionFromWireKey(u"menuManage"), std::nullopt);
  // The sizes are pinned, so adding a permission to either preset means changing the number here.
  EXPECT_EQ(rolePermissions(Role::owner).size(), 16);
  EXPECT_EQ(rolePermissions(Role::manager).size(), 13);
  EXPECT_TRUE(rolePermissions(Role::custom).isEmpty());
}

// One user and the rights to try on it. The permissions field is JSON text for userWith, and
// nullopt leaves the key out.
struct PermissionCase {
  const char *role;
  std::optional<const char *> permissions;
  std::vector<Permission> granted;
  std::vector<Permission> refused;
};

class HasPermission : public ::testing::TestWithParam<PermissionCase> {};

// An owner passes whatever the own set says. For the others a set with entries replaces the
// preset, so a waiter with ["kitchen"] loses the floor. A set left empty, as by ["unknown.key"],
// falls back to the preset, and that waiter keeps the floor.
TEST_P(HasPermission, FollowsOwnerThenOwnSetThenPreset) {
  const PermissionCase &c = GetParam();
  const AppUser user = userWith(c.role, c.permissions);
  for (Permission p : c.granted) EXPECT_TRUE(user.hasPermission(p)) << toString(p).toStdString();
  for (Permission p : c.refused) EXPECT_FALSE(user.hasPermission(p)) << toString(p).toStdString();
}

using P = Permission;
INSTANTIATE_TEST_SUITE_P(
    Presets, HasPermission,
    ::testing::Values(
        PermissionCase{"owner", R"([])", {P::billsWriteoff, P::settingsPayments, P::floor}, {}},
        PermissionCase{"owner", R"(["floor"])", {P::staffManage, P::billsReopen}, {}},
        PermissionCase{"manager",
                       std::nullopt,
                       {P::billsDiscount, P::floor, P::staffManage, P::kitchen},
                       {P::billsWriteoff, P::billsReopen, P::settingsPayments}},
        PermissionCase{"manager", R"(["bills.writeoff"])", {P::billsWriteoff}, {P::floor}},
        PermissionCase{"waiter", R"(["unknown.key"])", {P::floor}, {P::kitchen, P::billsClose}},
        PermissionCase{"waiter", R"(["kitchen"])", {P::kitchen}, {P::floor}},
        PermissionCase{"kitchen", std::nullopt, {P::kitchen}, {P::floor}},
        PermissionCase{"custom", std::nullopt, {}, {P::floor, P::kitchen, P::reports}}));

}  // namespace
