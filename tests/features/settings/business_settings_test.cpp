/*
 * Checks how the business settings are loaded: a failed request ends in the default settings
 * without an error, and a change event makes the notifier ask the server again.
 */
#include "features/settings/business_settings_notifier.h"
#include "models/print_to.h"
#include "printers.h"
#include "run_task.h"
#include "table_service_fixture.h"

#include <QTest>

using features_testing::TableServiceFixture;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

class BusinessSettingsTest : public TableServiceFixture {};

TEST_F(BusinessSettingsTest, FailedLoadGivesTheDefaultsInsteadOfAnError) {
  // Planted before the notifier is first read from the scope, since that read starts the load.
  faults().failNext("GET", QStringLiteral("/settings/business"), 500, QStringLiteral("internal"));
  auto &settings = scope.read<BusinessSettingsNotifier>();
  EXPECT_EQ(settings.settings(), BusinessSettings::defaults());  // before the first answer
  ASSERT_TRUE(waitUntil([&] { return !settings.value().isLoading(); }));
  EXPECT_FALSE(settings.value().hasError());
  EXPECT_EQ(settings.settings(), BusinessSettings::defaults());
}

TEST_F(BusinessSettingsTest, SettingsChangedOfAnyBranchReloads) {
  auto &settings = scope.read<BusinessSettingsNotifier>();
  ASSERT_TRUE(waitUntil([&] { return settings.value().hasValue(); }));
  // Drops the first load from the log, so the one request counted below can only come from the
  // event, although that names a particular branch.
  log().clear();
  pushEvent(QStringLiteral("settings.changed"), QStringLiteral("b-terrace"));
  EXPECT_TRUE(
      waitUntil([&] { return requests("GET", QStringLiteral("/settings/business")) == 1; }));
}

}  // namespace
