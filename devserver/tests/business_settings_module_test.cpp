/*
 * These tests save the business-wide settings section by section and check what comes back, who
 * may save and which values are refused. A save answers with the whole settings document and not
 * just the section sent, so later checks can compare it with a plain read. The bills section is
 * built from one valid set of rules, which tests send as it is or with a single key changed. Saved
 * rules also reach bills that are still open, and a delegation by the owner decides whether a
 * manager may save a section.
 */
#include "table_service_fixture.h"

namespace {

class BusinessSettingsModuleTest : public TableServiceFixture {
 protected:
  WireAnswer put(const char *section, const Json &body, const QByteArray &bearer) {
    return api.send("PUT", QStringLiteral("/settings/business/") + QString::fromLatin1(section),
                    body, bearer);
  }
  // A complete and valid body for the bills section. It must stay valid: the refusal cases change
  // one key of it, and a second bad value would hide which key caused the error. The blanks around
  // "Regular" are deliberate input for the trimming check.
  static Json rules() {
    return {{"discounts_enabled", true},
            {"comps_enabled", false},
            {"writeoffs_enabled", true},
            {"tips_enabled", false},
            {"service_charge_pct", 10},
            {"manager_max_discount_pct", 15},
            {"max_writeoff", 2500},
            {"auto_writeoff_up_to", 100},
            {"reasons", {" Regular ", "Staff"}}};
  }
};

TEST_F(BusinessSettingsModuleTest, SavesAnswerTheWholeSettingsAndAreAnnounced) {
  // Connected before the save, so that the announcement cannot be sent before anyone listens.
  EventListener listener(server, api, waiter);
  const WireAnswer payments =
      put("payments", {{"enabled_methods", {"card", "cash"}}, {"split_enabled", false}}, owner);
  ASSERT_EQ(payments.status, 200) << payments.raw.toStdString();
  // Sent as card, cash and answered as cash, card: the order of the request is not kept.
  EXPECT_EQ(payments.body["payments"]["enabled_methods"], Json({"cash", "card"}));
  EXPECT_FALSE(payments.body["payments"]["split_enabled"].get<bool>());
  const Json event = listener.waitFor("settings.changed");
  // The settings belong to the whole business, so the event names no branch.
  EXPECT_TRUE(event["branch_id"].is_null());

  const WireAnswer bills = put("bills", rules(), owner);
  ASSERT_EQ(bills.status, 200) << bills.raw.toStdString();
  EXPECT_EQ(bills.body["bills"]["reasons"], Json({"Regular", "Staff"}));
  EXPECT_EQ(bills.body["bills"]["service_charge_pct"], 10);
  // A waiter may read the settings even though saving them is refused to that role.
  EXPECT_EQ(api.get(QStringLiteral("/settings/business"), waiter).body, bills.body);
}

// The first bill must be closed before the rules are saved and the second must still be open at
// that moment. The closed one then keeps its 0 %, while the open one gets 10 %, which is kLatte /
// 10 on its single latte.
TEST_F(BusinessSettingsModuleTest, ANewServiceChargeReachesOpenBillsOnly) {
  const std::string closed = openBill(QStringLiteral("t-h2"), {line("p-latte", 1)});
  ASSERT_EQ(close(waiter, closed, {{"payments", Json::array({pay("cash", kLatte)})}}).status, 200);
  const std::string open = openBill(QStringLiteral("t-h3"), {line("p-latte", 1)});
  ASSERT_EQ(put("bills", rules(), owner).status, 200);
  EXPECT_EQ(bill(open).body["service_charge_pct"], 10);
  EXPECT_EQ(bill(open).body["service_charge"], kLatte / 10);
  EXPECT_EQ(bill(closed).body["service_charge_pct"], 0);
}

TEST_F(BusinessSettingsModuleTest, RulesARealServerEnforces) {
  struct Case {
    const char *section;
    Json body;
  };
  // Takes a fresh copy of the valid rules each time, so a change for one case does not leak into
  // the next.
  const auto with = [](const char *key, Json value) {
    Json body = rules();
    body[key] = std::move(value);
    return body;
  };
  std::vector<Json> many;
  // Builds r0 to r20, which is 21 reasons and too many for the server.
  for (int i = 0; i < 21; ++i) many.push_back("r" + std::to_string(i));
  // The percentages are tried just outside 0 to 100 (101 and -1) and as a fraction (12.5). The
  // reasons may not be an empty list, nor hold a blank entry beside a good one. The last case
  // tries to delegate a section that is refused for delegation even to the owner.
  const Case cases[] = {
      {"payments", {{"enabled_methods", Json::array()}, {"split_enabled", true}}},
      {"payments", {{"enabled_methods", {"cash", "bitcoin"}}, {"split_enabled", true}}},
      {"bills", with("service_charge_pct", 101)},
      {"bills", with("manager_max_discount_pct", -1)},
      {"bills", with("service_charge_pct", 12.5)},
      {"bills", with("max_writeoff", -100)},
      {"bills", with("reasons", Json::array())},
      {"bills", with("reasons", many)},
      {"bills", with("reasons", {"ok", "  "})},
      {"delegation", {{"manager", {"bills"}}}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(put(c.section, c.body, owner).errorCode(), "invalid_settings") << c.body.dump();
}

TEST_F(BusinessSettingsModuleTest, OnlyTheOwnerDelegatesAndOnlyEditorsSave) {
  const Json payments = {{"enabled_methods", {"cash"}}, {"split_enabled", true}};
  // The manager cannot grant the right to themselves; the same body is accepted from the owner
  // next.
  EXPECT_EQ(put("delegation", {{"manager", {"payments"}}}, manager).errorCode(), "forbidden");
  const WireAnswer delegated = put("delegation", {{"manager", {"payments"}}}, owner);
  ASSERT_EQ(delegated.status, 200);
  EXPECT_EQ(delegated.body["delegation"]["manager"], Json({"payments"}));
  // Works only because of the delegation just saved. The waiter sends the same body and is
  // refused, as the grant names the manager role alone.
  EXPECT_EQ(put("payments", payments, manager).status, 200);
  EXPECT_EQ(put("payments", payments, waiter).errorCode(), "forbidden");
  EXPECT_EQ(put("bills", rules(), waiter).errorCode(), "forbidden");
  // An empty list takes the delegation back, and the answer shows it as an empty array.
  const WireAnswer withdrawn = put("delegation", {{"manager", Json::array()}}, owner);
  ASSERT_EQ(withdrawn.status, 200);
  EXPECT_EQ(withdrawn.body["delegation"]["manager"], Json::array());
}

}  // namespace
