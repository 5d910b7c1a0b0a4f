/*
 * Checks how the business settings are written: the exact body a save sends, the state that is
 * left after an accepted or a refused write, and which answer wins when a fetch and a save
 * overlap. The tests begin with loaded(), which waits for the first load and then empties the log,
 * so the bodies read later come from their own writes.
 */
#include "features/settings/bill_settings_json.h"
#include "features/settings/business_settings_notifier.h"
#include "models/print_to.h"
#include "printers.h"
#include "run_task.h"
#include "table_session_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

class BusinessSettingsWritesTest : public TableSessionFixture {
 protected:
  BusinessSettingsNotifier &loaded() {
    auto &settings = scope.read<BusinessSettingsNotifier>();
    EXPECT_TRUE(waitUntil([&] { return settings.value().hasValue(); }));
    server.requestLog().clear();
    return settings;
  }
  // Gives the newest body sent to the path. When nothing was sent it is a null Json, which dumps
  // as "null" and fails the comparison instead of reading past an empty list.
  Json lastBody(const QString &path) {
    const auto entries = server.requestLog().matching("PUT", path);
    return entries.empty() ? Json() : entries.back().body;
  }
};

TEST_F(BusinessSettingsWritesTest, BillRulesTravelAsNineKeysAndTheAnswerBecomesTheState) {
  BusinessSettingsNotifier &settings = loaded();
  // Starts from the loaded rules and changes three of them. The other six still have to appear in
  // the body, so a save sends the full set and not the difference.
  BillSettings::Fields rules = settings.settings().bills().data();
  rules.servicePct = 12;
  rules.tipsEnabled = false;
  rules.reasons = {QStringLiteral(" Regular "), QStringLiteral("Staff")};
  EXPECT_EQ(runTask(settings.saveBillRules(BillSettings(rules))), std::nullopt);
  EXPECT_EQ(lastBody(QStringLiteral("/settings/business/bills")).dump(),
            R"({"discounts_enabled":true,"comps_enabled":true,"writeoffs_enabled":true,)"
            R"("tips_enabled":false,"service_charge_pct":12,"manager_max_discount_pct":20,)"
            R"("max_writeoff":5000,"auto_writeoff_up_to":500,"reasons":[" Regular ","Staff"]})");
  // The server trims the reasons; the state is its answer, not what was sent.
  EXPECT_EQ(settings.settings().bills().reasons(), (QList<QString>{"Regular", "Staff"}));
  EXPECT_EQ(settings.settings().bills().servicePct(), 12);
}

TEST_F(BusinessSettingsWritesTest, ARefusedWriteReturnsItsErrorAndChangesNothing) {
  BusinessSettingsNotifier &settings = loaded();
  const BusinessSettings before = settings.settings();
  // The server refuses a save without any payment method while splitting is on.
  const std::optional<AppError> error = runTask(settings.savePayments({}, true));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->as<ApiError>()->code, QStringLiteral("invalid_settings"));
  EXPECT_EQ(settings.settings(), before);

  EXPECT_EQ(runTask(settings.setManagerDelegation({QStringLiteral("payments")})), std::nullopt);
  EXPECT_EQ(lastBody(QStringLiteral("/settings/business/delegation")).dump(),
            R"({"manager":["payments"]})");
  EXPECT_EQ(settings.settings().managerDelegation(), QList<QString>{"payments"});
  // An empty delegation is a valid choice, and it travels as an empty list instead of being left
  // out.
  EXPECT_EQ(runTask(settings.setManagerDelegation({})), std::nullopt);
  EXPECT_EQ(lastBody(QStringLiteral("/settings/business/delegation")).dump(), R"({"manager":[]})");
}

TEST_F(BusinessSettingsWritesTest, AFetchThatEndsAfterASaveDoesNotBringOlderSettingsBack) {
  BusinessSettingsNotifier &settings = loaded();
  // The order matters: the fetch is held with its answer already made, then the save goes through,
  // and only then is the older answer let go.
  proxy->holdNext("GET /v1/settings/business");
  settings.invalidate();
  ASSERT_TRUE(waitUntil([&] { return proxy->holding(); }));  // answered with four methods
  EXPECT_EQ(runTask(settings.savePayments({QStringLiteral("cash")}, false)), std::nullopt);
  EXPECT_EQ(settings.settings().paymentMethods(), QList<QString>{"cash"});
  proxy->release();
  // The held answer arrives, older than the save: it is dropped.
  QTest::qWait(100);
  EXPECT_EQ(settings.settings().paymentMethods(), QList<QString>{"cash"});
  EXPECT_FALSE(settings.settings().splitEnabled());
}

}  // namespace
