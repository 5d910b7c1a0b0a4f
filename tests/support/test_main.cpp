#include <QApplication>

#include <gtest/gtest.h>

// One main for every test binary: widgets and sockets need a QApplication before any test.
int main(int argc, char **argv) {
  // Tests never need a screen; the build also runs binaries to list their cases.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication::setOrganizationName(QStringLiteral("ZelpoTests"));
  QApplication::setApplicationName(QStringLiteral("zelpo-tests"));
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
