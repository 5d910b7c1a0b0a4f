/*
 * Tests TokenStore against a real keyring through asynchronous tasks that runTask waits for. Each
 * step that must prove something was stored reads it through a new TokenStore with the same
 * service name, since a value remembered by the first object would prove nothing. The lifetime
 * test needs no keyring session, so it stands outside the fixture.
 */
#include "core/storage/token_store.h"

#include "printers.h"
#include "run_task.h"

#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <qt6keychain/keychain.h>

using testing_support::runTask;

namespace {

// Runs against the Secret Service of the private session that scripts/test starts; each
// test uses a service name of its own so nothing is shared with other runs.
class TokenStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so no test touches the keyring of a
    // developer's own session.
    if (!qEnvironmentVariableIsSet("ZELPO_TEST_HOME"))
      GTEST_SKIP() << "needs the keyring session of scripts/test";
    m_service = QStringLiteral("ZelpoTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  }
  TokenStore makeStore() const { return TokenStore(m_service); }

  QString m_service;
};

// A store can go while its platform job is still running (a short-lived client, shutdown):
// the job's answer then touches nothing.
TEST(TokenStoreLifetime, AJobFinishingAfterTheStoreHasGoneIsIgnored) {
  auto store = std::make_unique<TokenStore>(QStringLiteral("ZelpoTest-") +
                                            QUuid::createUuid().toString(QUuid::WithoutBraces));
  auto deviceId = store->loadDeviceId();
  auto write = store->writeRefreshToken(QStringLiteral("rt-gone"));
  // Both tasks are started but not awaited when the store goes. The read then ends with an empty
  // id and the write ends without an error; neither may hang or reach into the destroyed store.
  store.reset();
  EXPECT_EQ(runTask(std::move(deviceId)), QString());
  runTask(std::move(write));
}

TEST_F(TokenStoreTest, RefreshTokenIsWrittenReadAndDeleted) {
  TokenStore store = makeStore();
  EXPECT_EQ(runTask(store.readRefreshToken()), std::nullopt);
  runTask(store.writeRefreshToken("rt-1"));
  // Shows that the token went to the keyring; a fallback to memory would pass the read on the same
  // object too.
  EXPECT_FALSE(store.keepsSecretsInMemory());

  TokenStore nextRun = makeStore();
  EXPECT_EQ(runTask(nextRun.readRefreshToken()), QString("rt-1"));
  runTask(nextRun.deleteRefreshToken());
  EXPECT_EQ(runTask(makeStore().readRefreshToken()), std::nullopt);
  // Deleting what is not there is no failure.
  runTask(nextRun.deleteRefreshToken());
  EXPECT_FALSE(nextRun.keepsSecretsInMemory());
}

TEST_F(TokenStoreTest, TenantSlugIsReplacedAtEachSignIn) {
  TokenStore store = makeStore();
  EXPECT_EQ(runTask(store.readTenantSlug()), std::nullopt);
  runTask(store.writeTenantSlug("cafe-one"));
  // The second write must overwrite the first without a delete in between.
  runTask(store.writeTenantSlug("cafe-two"));
  EXPECT_EQ(runTask(makeStore().readTenantSlug()), QString("cafe-two"));
}

TEST_F(TokenStoreTest, DeviceIdIsMadeOnceAndKept) {
  const QString first = runTask(makeStore().loadDeviceId());
  // The pattern is that of a random, version 4 UUID in lower case.
  EXPECT_TRUE(
      QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
          .match(first)
          .hasMatch())
      << first.toStdString();
  EXPECT_EQ(runTask(makeStore().loadDeviceId()), first);
}

TEST_F(TokenStoreTest, EmptyStoredDeviceIdIsReplaced) {
  QKeychain::WritePasswordJob job(m_service);
  // The job lives on the stack, so QtKeychain must not delete it when it finishes.
  job.setAutoDelete(false);
  job.setKey("zelpo.device_id");
  job.setTextData("");
  bool finished = false;
  QObject::connect(&job, &QKeychain::Job::finished, [&finished] { finished = true; });
  job.start();
  ASSERT_TRUE(testing_support::waitUntil([&finished] { return finished; }));
  ASSERT_EQ(job.error(), QKeychain::NoError) << job.errorString().toStdString();

  const QString replaced = runTask(makeStore().loadDeviceId());
  // A UUID without braces has 32 hex digits and 4 hyphens. The next read shows that the
  // replacement was stored, not just returned.
  EXPECT_EQ(replaced.size(), 36);
  EXPECT_EQ(runTask(makeStore().loadDeviceId()), replaced);
}

}  // namespace
