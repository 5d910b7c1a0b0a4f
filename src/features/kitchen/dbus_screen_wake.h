#pragma once

#include "features/kitchen/screen_wake.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <optional>

// The wake lock of the freedesktop screen saver over the session bus: Inhibit gives a
// cookie, UnInhibit hands it back. Calls are asynchronous; a release asked for while the
// inhibit is still on its way is sent once the cookie arrives.
class DBusScreenWake : public QObject, public ScreenWake {
  Q_OBJECT
 public:
  explicit DBusScreenWake(QDBusConnection bus = QDBusConnection::sessionBus(),
                          QString service = QStringLiteral("org.freedesktop.ScreenSaver"));
  ~DBusScreenWake() override;

  void setEnabled(bool on) override;

  bool isHeld() const { return m_cookie.has_value(); }
  bool isWanted() const { return m_wanted; }

 signals:
  // The platform answered an inhibit or a release (tests wait on it).
  void settled();

 private:
  void inhibit();
  void release();

  QDBusConnection m_bus;
  QString m_service;
  bool m_wanted = false;
  bool m_inhibiting = false;
  std::optional<uint> m_cookie;
};
