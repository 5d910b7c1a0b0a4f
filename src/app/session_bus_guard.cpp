#include "app/session_bus_guard.h"

#include "core/storage/session_bus.h"

#include <QByteArray>
#include <QtGlobal>

void keepSessionBusFromAutolaunching() {
  // A bus the user has (an address, or the per-user socket the library finds) is kept.
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || sessionBusReachable()) return;
  // A socket that is not there: connecting fails at once instead of launching a bus.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zelpo-no-session-bus");
}
