#include "features/kitchen/dbus_screen_wake.h"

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
  wake.setEnabled(true);
  wake.setEnabled(false);
  EXPECT_FALSE(wake.isHeld());
}

}  // namespace
