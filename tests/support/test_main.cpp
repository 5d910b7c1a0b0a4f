#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// One main for every test binary: widgets and sockets need a QApplication before any test.
int main(int argc, char **argv) {
  // Tests never need a screen; the build also runs binaries to list their cases.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // CTest runs every case as a process of its own: each gets fresh settings folders, so no
  // preference written by one case reaches the next.
  QTemporaryDir home;
  if (home.isValid()) {
    const QByteArray root = QDir(home.path()).absolutePath().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
  }
  ::testing::InitGoogleTest(&argc, argv);
  QApplication::setOrganizationName(QStringLiteral("ZelpoTests"));
  QApplication::setApplicationName(QStringLiteral("zelpo-tests"));
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
