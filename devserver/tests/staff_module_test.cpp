#include "table_service_fixture.h"

namespace {

class StaffModuleTest : public TableServiceFixture {};

TEST_F(StaffModuleTest, TheListNamesEveryAccountForThoseWhoManageOrAudit) {
  const WireAnswer answer = api.get(QStringLiteral("/staff"), manager);
  ASSERT_EQ(answer.status, 200) << answer.raw.toStdString();
  const Json &items = answer.body["items"];
  ASSERT_GE(items.size(), 6u);
  const Json &waiterEntry = items[2];
  EXPECT_EQ(waiterEntry["id"], "u-waiter");
  EXPECT_EQ(waiterEntry["name"], "Wendy Waiter");
  EXPECT_EQ(waiterEntry["status"], "active");
  EXPECT_EQ(waiterEntry["permissions"].dump(), R"(["floor","bills.close","items.cancel"])");
  EXPECT_FALSE(waiterEntry["last_login_at"].is_null());  // signed in by the fixture
  for (const Json &item : items) {
    EXPECT_FALSE(item.contains("password"));
    if (item["id"] == "u-newbie") {
      EXPECT_TRUE(item["must_change_password"].get<bool>());
    }
  }
  EXPECT_EQ(api.get(QStringLiteral("/staff"), waiter).errorCode(), "forbidden");
}

}  // namespace
