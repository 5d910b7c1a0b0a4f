// The client's start-up, as the tests run it, asks the resolver for no name: a lookup there
// would send a query to the machine's resolver, off this machine, on every run of the suite.
#include "client_start_child.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The trap library the build puts beside the test binaries.
QString lookupTrap() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/libzelpo_lookup_trap.so");
}

TEST(ClientStartLookups, TheStartUpAsksTheResolverForNoName) {
  if (qEnvironmentVariableIsSet(kClientStartChildVariable)) GTEST_SKIP() << "the child itself";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString log = folder.filePath(QStringLiteral("lookups"));

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LD_PRELOAD"), lookupTrap());
  environment.insert(QStringLiteral("ZELPO_LOOKUP_LOG"), log);
  // The trap comes before the sanitizer's runtime in the sanitized lane; it intercepts
  // nothing the sanitizer needs.
  const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
  environment.insert(QStringLiteral("ASAN_OPTIONS"),
                     asan + (asan.isEmpty() ? "" : ":") + "verify_asan_link_order=0");
  QProcess client;
  startClientChild(client, environment);
  ASSERT_TRUE(client.waitForFinished(60000));
  const QByteArray output = client.readAll();
  ASSERT_TRUE(clientChildPassed(client, output)) << output.constData();

  QFile lookups(log);
  const QByteArray asked = lookups.open(QIODevice::ReadOnly) ? lookups.readAll() : QByteArray();
  EXPECT_TRUE(asked.isEmpty()) << "names asked for:\n" << asked.constData();
}

// The trap itself sees a lookup, or the test above could pass by missing them all.
TEST(ClientStartLookups, TheTrapSeesALookupOfTheChild) {
  if (qEnvironmentVariableIsSet(kClientStartChildVariable)) GTEST_SKIP() << "the child itself";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString log = folder.filePath(QStringLiteral("lookups"));
  QProcess lookup;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LD_PRELOAD"), lookupTrap());
  environment.insert(QStringLiteral("ZELPO_LOOKUP_LOG"), log);
  lookup.setProcessEnvironment(environment);
  lookup.start(QStringLiteral("getent"),
               {QStringLiteral("ahosts"), QStringLiteral("stray.invalid")});
  ASSERT_TRUE(lookup.waitForFinished(10000));
  EXPECT_NE(lookup.exitCode(), 0);
  QFile lookups(log);
  ASSERT_TRUE(lookups.open(QIODevice::ReadOnly));
  EXPECT_EQ(lookups.readAll(), "getaddrinfo stray.invalid\n");
}

}  // namespace
