#include "app/session_bus_guard.h"

#include <QByteArray>
#include <QFileInfo>
#include <QtGlobal>

void keepSessionBusFromAutolaunching() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  // The library finds the per-user bus there by itself.
  if (!runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtime + "/bus")).exists()) return;
  // A socket that is not there: connecting fails at once instead of launching a bus.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zelpo-no-session-bus");
}
