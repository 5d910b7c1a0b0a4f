/*
 * Checks the staff data from the request body to the rules that the pages ask. The repository test
 * sends real requests and reads the bodies back from the log; its steps build on each other, as
 * the waiter created first is later disabled, given a new password and removed twice. The
 * remaining tests call the reading and rule functions directly, on users and members made by the
 * two helpers, and need no server.
 */
#include "activity_fixture.h"
#include "core/api/app_error.h"
#include "core/i18n/translations.h"
#include "features/staff/permission_rules.h"
#include "features/staff/staff_error_message.h"
#include "features/staff/staff_repository.h"
#include "features/staff/staff_rules.h"
#include "models/model_read_error.h"
#include "run_task.h"

#include <gtest/gtest.h>

using activity_testing::ActivityFixture;
using testing_support::runTask;

namespace {

// Sets only the fields that the rules look at and leaves the others at their defaults. Without a
// permissions argument the user has an empty set, which for a manager does not mean that he may do
// nothing.
AppUser staffTestUser(const char *id, Role role, QList<QString> branches,
                      OrderedSet<Permission> permissions = {}) {
  AppUser::Fields fields;
  fields.id = QString::fromLatin1(id);
  fields.role = role;
  fields.branchIds = std::move(branches);
  fields.permissions = std::move(permissions);
  return AppUser(std::move(fields));
}

StaffMember staffTestMember(const char *id, Role role, QList<QString> branches) {
  StaffMember::Fields fields;
  fields.id = QString::fromLatin1(id);
  fields.role = role;
  fields.branchIds = std::move(branches);
  return StaffMember(std::move(fields));
}

class StaffDataTest : public ActivityFixture {
 protected:
  StaffRepository &staff() { return scope.read<StaffRepository>(); }
  // Returns the newest matching body as text, or an empty text when nothing was sent. Comparing
  // text also pins the order of the keys and shows any key too many.
  std::string lastBody(const QByteArray &method, const QString &path) {
    const auto sent = log().matching(method, path);
    return sent.empty() ? std::string() : sent.back().body.dump();
  }
};

TEST_F(StaffDataTest, BodiesCarryOnlyWhatTheRoleAndTheChangeAsk) {
  // The permission is handed in for a waiter but does not reach the body, since only a custom role
  // carries its own list. Name and address are trimmed on the way.
  const Result<StaffCredentials> waiter = runTask(
      staff().create({QStringLiteral("b-hall")}, QStringLiteral(" ayla@demo.example "),
                     QStringLiteral("  Ayla Yılmaz "), {Permission::reports}, Role::waiter));
  ASSERT_NE(waiter.value(), nullptr);
  EXPECT_EQ(
      lastBody("POST", QStringLiteral("/staff")),
      R"({"email":"ayla@demo.example","name":"Ayla Yılmaz","role":"waiter","branch_ids":["b-hall"]})");
  EXPECT_EQ(waiter.value()->staff().name(), QStringLiteral("Ayla Yılmaz"));
  EXPECT_FALSE(waiter.value()->temporaryPassword().isEmpty());
  EXPECT_TRUE(waiter.value()->temporaryPasswordExpiresAt().has_value());

  // A custom role with nothing ticked sends the empty list, and the server refuses it.
  const Result<StaffCredentials> custom =
      runTask(staff().create({QStringLiteral("b-hall")}, QStringLiteral("c@demo.example"),
                             QStringLiteral("C"), {}, Role::custom));
  EXPECT_EQ(
      lastBody("POST", QStringLiteral("/staff")),
      R"({"email":"c@demo.example","name":"C","role":"custom","branch_ids":["b-hall"],"permissions":[]})");
  ASSERT_NE(custom.error(), nullptr);
  EXPECT_EQ(staffErrorMessage(*custom.error(), scope.read<Translations>()),
            scope.read<Translations>().text(TextKey(u"staff.errors.invalid_permissions")));

  // The server made up this id, so the log is searched below with a star in its place.
  const QString id = waiter.value()->staff().id();
  StaffChange disable;
  disable.active = false;
  const Result<StaffMember> disabled = runTask(staff().update(id, disable));
  ASSERT_NE(disabled.value(), nullptr);
  EXPECT_FALSE(disabled.value()->active());
  // Only the active flag was set, so status is the only key: whatever is not set must not be sent,
  // or it would overwrite what the server holds.
  EXPECT_EQ(lastBody("PATCH", QStringLiteral("/staff/*")), R"({"status":"disabled"})");
  StaffChange all;
  all.name = QStringLiteral(" Ayla Y. ");
  all.branchIds = QList<QString>{QStringLiteral("b-terrace"), QStringLiteral("b-hall")};
  all.active = true;
  all.permissions = QList<Permission>{Permission::floor};
  // updateBody() only builds the body and sends nothing. The branches keep the order in which they
  // were given.
  EXPECT_EQ(
      StaffRepository::updateBody(all).dump(),
      R"({"name":"Ayla Y.","branch_ids":["b-terrace","b-hall"],"status":"active","permissions":["floor"]})");
  // A change without content gives an empty object, not a row of nulls.
  EXPECT_EQ(StaffRepository::updateBody({}).dump(), "{}");

  const Result<StaffCredentials> reset = runTask(staff().resetPassword(id));
  ASSERT_NE(reset.value(), nullptr);
  EXPECT_NE(reset.value()->temporaryPassword(), waiter.value()->temporaryPassword());
  EXPECT_NE(runTask(staff().remove(id)).value(), nullptr);
  // The first removal has succeeded, so the second meets a member that no longer exists and gets
  // the text for that.
  const Result<std::monostate> again = runTask(staff().remove(id));
  ASSERT_NE(again.error(), nullptr);
  EXPECT_EQ(staffErrorMessage(*again.error(), scope.read<Translations>()),
            scope.read<Translations>().text(TextKey(u"staff.errors.not_found")));
}

TEST(StaffCredentialsReading, APasswordThatIsNotATextFailsAndTheExpiryIsLenient) {
  // The password is missing, null or a number in the first three; in the last two the staff part
  // is a text or missing. Each of these must throw instead of yielding credentials with a gap.
  const char *broken[] = {
      R"({"staff":{"id":"u1"}})",
      R"({"staff":{"id":"u1"},"temporary_password":null})",
      R"({"staff":{"id":"u1"},"temporary_password":12345})",
      R"({"staff":"u1","temporary_password":"x"})",
      R"({"temporary_password":"x"})",
  };
  for (const char *text : broken)
    EXPECT_THROW(StaffCredentials::fromJson(Json::parse(text)), ModelReadError) << text;
  // These are pieces of JSON, not plain texts: the first two carry their own quotes, while 17 and
  // null go in bare. An expiry that cannot be read becomes an absent one, and the password still
  // gets through.
  for (const char *expiry : {R"("")", R"("soon")", "17", "null"}) {
    const std::string text =
        std::string(
            R"({"staff":{"id":"u1"},"temporary_password":"x","temporary_password_expires_at":)") +
        expiry + "}";
    EXPECT_EQ(StaffCredentials::fromJson(Json::parse(text)).temporaryPasswordExpiresAt(),
              std::nullopt)
        << expiry;
  }
  const StaffCredentials dated = StaffCredentials::fromJson(Json::parse(
      R"({"staff":{"id":"u1"},"temporary_password":"x","temporary_password_expires_at":"2026-05-01T12:00:00+02:00"})"));
  // 12:00 at two hours ahead of UTC is 10:00 UTC.
  EXPECT_EQ(dated.temporaryPasswordExpiresAt(), DateTime::utc(2026, 5, 1, 10));
  std::ostringstream printed;
  PrintTo(dated, &printed);
  // Searches for the password with its quotes, as the bare letter could turn up inside another
  // word of the printout.
  EXPECT_EQ(printed.str().find("\"x\""), std::string::npos);
  EXPECT_NE(printed.str().find("redacted"), std::string::npos);
}

TEST(StaffRules, NamesCountCodePointsAndAddressesNeedTheirShape) {
  // Each of these characters lies outside the basic plane and takes two UTF-16 units, so 120 of
  // them give a QString of size 240. A limit that counted size() would refuse this name.
  const std::u32string astral(120, U'\U0001F600');
  const QString longest = QString::fromUcs4(astral.data(), 120);
  EXPECT_EQ(longest.size(), 240);
  EXPECT_TRUE(isValidStaffName(longest));
  // One more makes 121 characters, which is over the limit.
  EXPECT_FALSE(isValidStaffName(longest + QStringLiteral("😀")));
  // The outer blanks are taken off before the count, so a name of full length still passes with
  // them.
  EXPECT_TRUE(isValidStaffName(QStringLiteral("  ") + longest + QStringLiteral(" ")));
  EXPECT_FALSE(isValidStaffName(QStringLiteral("   ")));
  // Outer blanks are ignored, inner ones refused, the wide Unicode blanks included. The part after
  // the @ needs a dot with something behind it. The length limit is 254 units: "@b.c" adds 4, so
  // 250 letters before it just fit and 251 do not.
  struct Case {
    QString email;
    bool valid;
  } cases[] = {
      {QStringLiteral("a@b.c"), true},
      {QStringLiteral("  a@b.co  "), true},
      {QStringLiteral("a@b"), false},
      {QStringLiteral("a b@c.d"), false},
      {QStringLiteral("a\u00a0b@c.d"), false},  // no-break space
      {QStringLiteral("a@b\u3000c.d"), false},  // ideographic space
      {QStringLiteral("a@@b.c"), false},
      {QStringLiteral("a@b."), false},
      {QString(251, u'a') + QStringLiteral("@b.c"), false},  // 255 units
      {QString(250, u'a') + QStringLiteral("@b.c"), true},
  };
  for (const Case &c : cases) EXPECT_EQ(isValidEmail(c.email), c.valid) << c.email.toStdString();
}

TEST(StaffRules, WhoMayGiveWhichRolesAndChangeWhom) {
  const QString a = QStringLiteral("b-a"), b = QStringLiteral("b-b"), c = QStringLiteral("b-c");
  const AppUser owner = staffTestUser("o", Role::owner, {});
  const AppUser manager = staffTestUser("m", Role::manager, {a, b});
  // A list of his own replaces what the role would give: with reports alone this manager may hand
  // out no role, while the one above with an empty list may.
  const AppUser narrowManager = staffTestUser("m2", Role::manager, {a}, {Permission::reports});
  // The right to manage staff counts for a waiter as well and lets him give the same roles as a
  // manager.
  const AppUser staffWaiter = staffTestUser("w", Role::waiter, {a}, {Permission::staffManage});
  // The lists are compared in order, and the owner role is missing even for an owner.
  EXPECT_EQ(assignableRoles(owner),
            (QList<Role>{Role::manager, Role::custom, Role::waiter, Role::kitchen}));
  EXPECT_EQ(assignableRoles(manager), (QList<Role>{Role::waiter, Role::kitchen}));
  EXPECT_TRUE(assignableRoles(narrowManager).isEmpty());
  EXPECT_EQ(assignableRoles(staffWaiter), (QList<Role>{Role::waiter, Role::kitchen}));

  // A manager needs all of the member's branches: w1 shares b-a with him but also works in b-c, so
  // he is refused, while k1 has no branch and passes. m3 fails by his role, not his branch. The
  // member "o" has a role that an owner could manage, so it is the equal id that rules him out.
  struct Case {
    const AppUser *user;
    StaffMember member;
    bool manageable;
  } cases[] = {
      {&owner, staffTestMember("o2", Role::owner, {}), false},
      {&owner, staffTestMember("m9", Role::manager, {c}), true},
      {&owner, staffTestMember("o", Role::custom, {}), false},  // himself
      {&manager, staffTestMember("w1", Role::waiter, {a, c}), false},
      {&manager, staffTestMember("w2", Role::waiter, {a, b}), true},
      {&manager, staffTestMember("k1", Role::kitchen, {}), true},
      {&manager, staffTestMember("m3", Role::manager, {a}), false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(canManageMember(*c.user, c.member), c.manageable) << c.member.id().toStdString();

  const QList<Branch> branches{Branch(Branch::Fields{a, {}, QStringLiteral("A"), {}}),
                               Branch(Branch::Fields{b, {}, QStringLiteral("B"), {}}),
                               Branch(Branch::Fields{c, {}, QStringLiteral("C"), {}})};
  // A manager sees his own branches. One with no branches listed is not limited and sees all
  // three, and an owner sees all three even with a branch listed.
  EXPECT_EQ(visibleBranches(narrowManager, branches).size(), 1);
  EXPECT_EQ(visibleBranches(staffTestUser("m4", Role::manager, {}), branches).size(), 3);
  EXPECT_EQ(visibleBranches(staffTestUser("o3", Role::owner, {a}), branches).size(), 3);
  // The user lists b-c before b-a, but the result follows the order of the full list.
  const QList<Branch> mine = visibleBranches(staffTestUser("m5", Role::manager, {c, a}), branches);
  ASSERT_EQ(mine.size(), 2);
  EXPECT_EQ(mine[0].id(), a);  // in the list's order
}

}  // namespace

namespace {

TEST(PermissionRules, ASelectionIsCompletedWithWhatItRequiresInCanonicalOrder) {
  using P = Permission;
  // What is required is followed through the chain: reopening bills needs closing them, and that
  // needs the floor, so two ticks become four rights. The result has one fixed order, whatever the
  // order of ticking, and a right ticked twice appears once.
  struct Case {
    QList<P> selection;
    QList<P> normal;
  } cases[] = {
      {{P::reports, P::floor, P::billsClose}, {P::floor, P::billsClose, P::reports}},
      {{}, {}},
      {{P::kitchen, P::billsReopen}, {P::floor, P::billsClose, P::billsReopen, P::kitchen}},
      {{P::billsWriteoff}, {P::floor, P::billsClose, P::billsWriteoff}},
      {{P::audit, P::audit}, {P::audit}},
  };
  for (const Case &c : cases) EXPECT_EQ(normalizePermissions(c.selection), c.normal);

  // Required rights are locked while something needs them, also when not selected themselves.
  EXPECT_TRUE(isImpliedPermission(P::floor, {P::billsClose}));
  EXPECT_TRUE(isImpliedPermission(P::billsClose, {P::billsWriteoff}));
  // Being selected does not lock a right. Nothing in this list needs the write-off, so it can
  // still be taken out.
  EXPECT_FALSE(isImpliedPermission(P::billsWriteoff, {P::floor, P::billsClose, P::billsWriteoff}));
  // The reports right does not lean on the floor, so the floor stays free here, unlike beside
  // billsClose.
  EXPECT_FALSE(isImpliedPermission(P::floor, {P::floor, P::reports}));

  // Every right is offered once, and its text keys follow its wire key.
  QList<P> offered;
  for (const auto &[group, rights] : permissionGroups()) offered.append(rights);
  EXPECT_EQ(offered.size(), 16);
  // The set is as large as the list, so no right appears in two groups.
  EXPECT_EQ(QSet<P>(offered.begin(), offered.end()).size(), 16);
  EXPECT_EQ(permissionTextKey(P::settingsPayments), QStringLiteral("settings_payments"));
  EXPECT_EQ(permissionTextKey(P::floor), QStringLiteral("floor"));
}

}  // namespace
