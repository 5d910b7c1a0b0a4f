/*
 * Tests what TokenStore does when no keyring can be reached: it keeps secrets in memory for as
 * long as the object lives and writes none of them to a settings file. The bus address is changed
 * for the whole process, so these tests can't share an executable with tests that need a keyring.
 */
#include "core/storage/preferences_file.h"
#include "core/storage/token_store.h"

#include "printers.h"
#include "run_task.h"

#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

using testing_support::runTask;

namespace {

// Before anything opens the session bus, point it at nothing: no secure store exists.
class NoSessionBus : public testing::Environment {
 public:
  void SetUp() override {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zelpo-no-bus");
  }
};
// Registered during static initialisation, so it is set up before the first test runs. GoogleTest
// owns the environment and deletes it.
const testing::Environment *const noSessionBus =
    testing::AddGlobalTestEnvironment(new NoSessionBus);

TEST(TokenStoreWithoutSecureStore, RequestsStillGetADeviceIdForThisRun) {
  QStandardPaths::setTestModeEnabled(true);
  TokenStore store(QStringLiteral("ZelpoTestUnavailable"));
  const QString deviceId = runTask(store.loadDeviceId());
  EXPECT_TRUE(store.keepsSecretsInMemory());
  EXPECT_TRUE(
      QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
          .match(deviceId)
          .hasMatch())
      << deviceId.toStdString();
  // The id is made once per store; a new one for each call would make one client look like several
  // devices.
  EXPECT_EQ(runTask(store.loadDeviceId()), deviceId);

  runTask(store.writeRefreshToken("rt-secret"));
  runTask(store.writeTenantSlug("cafe"));
  EXPECT_EQ(runTask(store.readRefreshToken()), QString("rt-secret"));
  EXPECT_EQ(runTask(store.readTenantSlug()), QString("cafe"));
  runTask(store.deleteRefreshToken());
  EXPECT_EQ(runTask(store.readRefreshToken()), std::nullopt);

  // Neither our preferences nor the default settings file got a secret.
  auto preferences = openPreferencesFile();
  QSettings defaults;
  for (QSettings *settings : {preferences.get(), &defaults}) {
    // Syncing first brings in what other QSettings objects have written to the file.
    settings->sync();
    for (const QString &key : settings->allKeys()) {
      EXPECT_FALSE(key.contains("refresh_token") || key.contains("device_id") ||
                   key.contains("tenant_slug"))
          << key.toStdString();
      EXPECT_FALSE(settings->value(key).toString().contains("rt-secret")) << key.toStdString();
    }
  }
}

TEST(TokenStoreWithoutSecureStore, NoSecretSurvivesTheRun) {
  TokenStore store(QStringLiteral("ZelpoTestUnavailable"));
  runTask(store.writeRefreshToken("rt-secret"));
  // The same service name but a new object: the memory fallback must not be shared between stores.
  EXPECT_EQ(runTask(TokenStore(QStringLiteral("ZelpoTestUnavailable")).readRefreshToken()),
            std::nullopt);
}

}  // namespace
