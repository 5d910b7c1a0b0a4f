/*
 * Keeps the screen awake through asynchronous D-Bus calls, tracking what is wanted, whether an
 * Inhibit is under way and the cookie held. setEnabled records the wish and starts a call if the
 * state allows it; the reply to an Inhibit then settles any wish that changed meanwhile.
 */
#include "features/kitchen/dbus_screen_wake.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");
}  // namespace

DBusScreenWake::DBusScreenWake(QDBusConnection bus, QString service)
    : m_bus(std::move(bus)), m_service(std::move(service)) {}

DBusScreenWake::~DBusScreenWake() {
  // The screen saver also drops the inhibit when our connection closes; say so anyway.
  if (m_cookie && m_bus.isConnected()) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_service, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << *m_cookie;
    m_bus.asyncCall(call);
  }
}

// On, then off before the reply: the second call finds no cookie and sends nothing, and the reply
// handler releases. On once more before the reply: m_inhibiting prevents a second Inhibit, whose
// cookie would overwrite the first.
void DBusScreenWake::setEnabled(bool on) {
  m_wanted = on;
  if (on && !m_cookie && !m_inhibiting) inhibit();
  if (!on && m_cookie) release();
}

void DBusScreenWake::inhibit() {
  if (!m_bus.isConnected()) return;
  QDBusMessage call =
      QDBusMessage::createMethodCall(m_service, kPath, kInterface, QStringLiteral("Inhibit"));
  call << QStringLiteral("Zelpo") << QStringLiteral("Kitchen display");
  m_inhibiting = true;
  // The watcher is a child of this object, so it goes with it and its handler cannot run
  // afterwards.
  auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this](QDBusPendingCallWatcher *finished) {
            finished->deleteLater();
            m_inhibiting = false;
            const QDBusPendingReply<uint> reply = *finished;
            if (!reply.isError()) m_cookie = reply.value();
            if (m_cookie && !m_wanted) release();
            emit settled();
          });
}

void DBusScreenWake::release() {
  const uint cookie = *m_cookie;
  // Cleared before the reply, so a new setEnabled(true) can inhibit at once and the destructor
  // does not return the same cookie again.
  m_cookie.reset();
  QDBusMessage call =
      QDBusMessage::createMethodCall(m_service, kPath, kInterface, QStringLiteral("UnInhibit"));
  call << cookie;
  auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this](QDBusPendingCallWatcher *finished) {
            finished->deleteLater();
            emit settled();
          });
}
