#include "features/kitchen/dbus_screen_wake.h"

#include "run_task.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The private session bus of the test run has no screen saver: asking must come to nothing
// without breaking anything.
TEST(DBusScreenWake, WithoutAScreenSaverNothingIsHeldAndNothingBreaks) {
  DBusScreenWake wake;
  QSignalSpy settled(&wake, &DBusScreenWake::settled);
  wake.setEnabled(true);
  if (QDBusConnection::sessionBus().isConnected()) {
    EXPECT_TRUE(settled.wait(5000));
  }
  EXPECT_FALSE(wake.isHeld());
  wake.setEnabled(false);
  wake.setEnabled(true);
  EXPECT_TRUE(wake.isWanted());
}

TEST(DBusScreenWake, WithoutABusAskingDoesNothing) {
  DBusScreenWake wake(QDBusConnection(QStringLiteral("zelpo-no-such-bus")));
  QSignalSpy settled(&wake, &DBusScreenWake::settled);
  wake.setEnabled(true);
  // No call goes out: a call on a closed bus would come back as an error and settle.
  EXPECT_FALSE(settled.wait(300));
  EXPECT_TRUE(wake.isWanted());
  EXPECT_FALSE(wake.isHeld());
  wake.setEnabled(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(settled.count(), 0);
  EXPECT_FALSE(wake.isWanted());
}

// A screen saver of the test's own on its private session bus: it hands out cookie 42 and
// notes what it was asked.
class FakeScreenSaver : public QDBusVirtualObject {
 public:
  QString introspect(const QString &) const override { return {}; }
  bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override {
    if (message.member() == QLatin1String("Inhibit")) {
      calls << QStringLiteral("Inhibit");
      connection.send(message.createReply(QVariant::fromValue(42u)));
      return true;
    }
    if (message.member() == QLatin1String("UnInhibit")) {
      calls << QStringLiteral("UnInhibit %1").arg(message.arguments().value(0).toUInt());
      connection.send(message.createReply());
      return true;
    }
    return false;
  }
  QStringList calls;
};

TEST(DBusScreenWake, HoldsTheCookieAndHandsItBackEvenWhenReleasedOnTheWay) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) GTEST_SKIP() << "no session bus";
  const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
  FakeScreenSaver saver;
  ASSERT_TRUE(bus.registerVirtualObject(path, &saver));
  DBusScreenWake wake(bus, bus.baseService());
  QSignalSpy settled(&wake, &DBusScreenWake::settled);
  wake.setEnabled(true);
  ASSERT_TRUE(settled.wait(5000));
  EXPECT_TRUE(wake.isHeld());
  wake.setEnabled(false);
  EXPECT_FALSE(wake.isHeld());
  // Released while the inhibit is on its way: the cookie goes back once it arrives.
  wake.setEnabled(true);
  wake.setEnabled(false);
  EXPECT_TRUE(testing_support::waitUntil([&] { return saver.calls.size() == 4; }));
  EXPECT_EQ(saver.calls, (QStringList{QStringLiteral("Inhibit"), QStringLiteral("UnInhibit 42"),
                                      QStringLiteral("Inhibit"), QStringLiteral("UnInhibit 42")}));
  EXPECT_FALSE(wake.isHeld());
  bus.unregisterObject(path);
}

}  // namespace
