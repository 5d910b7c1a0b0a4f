/*
 * Reads staff records from JSON literals and checks which odd input falls back to a default and
 * which raises ModelReadError. Each reading goes through parseJson and StaffMember::fromJson, then
 * back out through the getters. The id alone is required; other absent keys take defaults, while a
 * key of the wrong JSON type fails, apart from the dates.
 */
#include "models/staff_member.h"
#include "model_json.h"
#include "models/print_to.h"
#include "printers.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

TEST(StaffMemberReading, OnlyIdGivesTheDefaults) {
  const StaffMember member = StaffMember::fromJson(parseJson(R"({"id": "s1"})"));
  EXPECT_EQ(member.email(), u"");
  EXPECT_EQ(member.name(), u"");
  EXPECT_EQ(member.role(), Role::waiter);
  EXPECT_TRUE(member.active());
  EXPECT_TRUE(member.branchIds().isEmpty());
  EXPECT_TRUE(member.permissions().isEmpty());
  EXPECT_FALSE(member.mustChangePassword());
  EXPECT_EQ(member.lastLoginAt(), std::nullopt);
}

TEST(StaffMemberReading, StatusRolePermissionsAndDates) {
  const auto read = [](const char *json) { return StaffMember::fromJson(parseJson(json)); };
  EXPECT_FALSE(read(R"({"id": "s1", "status": "disabled"})").active());
  EXPECT_TRUE(read(R"({"id": "s1", "status": null})").active());
  EXPECT_EQ(read(R"({"id": "s1", "role": "kitchen"})").role(), Role::kitchen);
  // Role words match by exact case: "Kitchen" is unknown and gives waiter instead of an error.
  EXPECT_EQ(read(R"({"id": "s1", "role": "Kitchen"})").role(), Role::waiter);
  // The unknown "x.y" is dropped, and the result follows the order of Permission, not of the
  // input.
  EXPECT_EQ(read(R"({"id": "s1", "permissions": ["bills.close", "x.y", "floor"]})").permissions(),
            (QList<Permission>{Permission::floor, Permission::billsClose}));
  EXPECT_EQ(read(R"({"id": "s1", "last_login_at": "2024-05-01T08:00:00Z"})").lastLoginAt(),
            DateTime::utc(2024, 5, 1, 8));
  // Unreadable dates count as absent, whether empty, not a date or not even text; a bad created_at
  // does not fail the record either.
  for (const char *json :
       {R"({"id": "s1", "last_login_at": ""})", R"({"id": "s1", "last_login_at": "yesterday"})",
        R"({"id": "s1", "last_login_at": 7, "created_at": "bad"})"}) {
    EXPECT_EQ(read(json).lastLoginAt(), std::nullopt) << json;
  }
}

TEST(StaffMemberReading, WrongTypesFail) {
  for (const char *bad :
       {R"({})", R"({"id": 1})", R"({"id": "s1", "email": 1})", R"({"id": "s1", "role": 1})",
        R"({"id": "s1", "status": true})", R"({"id": "s1", "branch_ids": "b1"})",
        R"({"id": "s1", "permissions": "floor"})",
        R"({"id": "s1", "must_change_password": "yes"})"}) {
    EXPECT_THROW(StaffMember::fromJson(parseJson(bad)), ModelReadError) << bad;
  }
}

TEST(StaffMemberValue, HasNoValueComparison) {
  // Checked on the type itself, so giving StaffMember an operator== makes this fail.
  EXPECT_FALSE(std::equality_comparable<StaffMember>);
}

}  // namespace
