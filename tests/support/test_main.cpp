#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every case starts with empty settings folders of its own and the process's first default
// locale (a root window sets the user's), so no preference, cache, saved file or language of
// one case reaches the next, whether CTest runs it in a process of its own or beside others
// of its binary (the sanitized lane's shards).
class FreshStartPerCase : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo &) override {
    QLocale::setDefault(m_locale);
    m_home = std::make_unique<QTemporaryDir>();
    if (!m_home->isValid()) return;
    const QByteArray root = QDir(m_home->path()).absolutePath().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
  }
  void OnTestEnd(const ::testing::TestInfo &) override { m_home.reset(); }

 private:
  const QLocale m_locale;
  std::unique_ptr<QTemporaryDir> m_home;
};

}  // namespace

// One main for every test binary: widgets and sockets need a QApplication before any test.
int main(int argc, char **argv) {
  // Tests never need a screen; the build also runs binaries to list their cases.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  // Owned by gtest from here on.
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStartPerCase);
  QApplication::setOrganizationName(QStringLiteral("ZelpoTests"));
  QApplication::setApplicationName(QStringLiteral("zelpo-tests"));
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
