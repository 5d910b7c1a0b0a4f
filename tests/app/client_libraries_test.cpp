// What the client's program loads before its first line runs: Qt's network stack is not
// among it, so its libraries stay off the start (the network module brings them with the
// first request).
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

TEST(ClientProgram, LoadsNoNetworkLibraryBeforeItRuns) {
  QProcess loader;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The dynamic loader lists what it loaded and stops before the program's first line.
  environment.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
  loader.setProcessEnvironment(environment);
  loader.start(QStringLiteral(ZELPO_CLIENT_PROGRAM), {});
  ASSERT_TRUE(loader.waitForFinished(30000)) << loader.errorString().toStdString();
  const QString loaded = QString::fromLocal8Bit(loader.readAllStandardOutput());
  ASSERT_TRUE(loaded.contains(QLatin1String("libQt6Widgets"))) << loaded.toStdString();
  for (const char *library : {"libQt6Network", "libQt6WebSockets", "libQCoro6Network",
                              "libQCoro6WebSockets", "libgssapi_krb5", "libproxy"})
    EXPECT_FALSE(loaded.contains(QLatin1String(library))) << library << " in\n"
                                                          << loaded.toStdString();
}
