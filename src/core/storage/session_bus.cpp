#include "core/storage/session_bus.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

bool sessionBusReachable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  const QString addresses = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  if (addresses.isEmpty()) {
    // The library looks for the per-user socket by itself.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
  }
  for (const QString &address : addresses.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    // The keychain speaks to a session bus over a unix socket only; anything else ("disabled:",
    // tcp) is no bus for it, and asking would only load its libraries to find that out.
    if (!address.startsWith(QLatin1String("unix:"))) continue;
    QString path;
    for (const QString &pair : address.mid(5).split(QLatin1Char(','))) {
      if (pair.startsWith(QLatin1String("path=")))
        path = QString::fromLocal8Bit(QByteArray::fromPercentEncoding(pair.mid(5).toLocal8Bit()));
    }
    // Abstract, dir and runtime sockets cannot be checked without connecting.
    if (path.isEmpty() || QFileInfo::exists(path)) return true;
  }
  return false;
#else
  return true;
#endif
}
