#include "features/kitchen/dbus_screen_wake.h"

#include <QCoreApplication>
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
  QCoreApplication::processEvents();
  EXPECT_EQ(settled.count(), 0);
  EXPECT_TRUE(wake.isWanted());
  EXPECT_FALSE(wake.isHeld());
  wake.setEnabled(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(settled.count(), 0);
  EXPECT_FALSE(wake.isWanted());
}

}  // namespace
