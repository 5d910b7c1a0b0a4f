#include "app/session_bus_guard.h"
#include "core/storage/session_bus.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Puts the bus variables back as they were when the test ends.
class BusEnvironment {
 public:
  BusEnvironment()
      : m_address(read("DBUS_SESSION_BUS_ADDRESS")), m_runtime(read("XDG_RUNTIME_DIR")) {}
  ~BusEnvironment() {
    restore("DBUS_SESSION_BUS_ADDRESS", m_address);
    restore("XDG_RUNTIME_DIR", m_runtime);
  }

 private:
  static std::optional<QByteArray> read(const char *name) {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qgetenv(name);
  }
  static void restore(const char *name, const std::optional<QByteArray> &value) {
    if (value)
      qputenv(name, *value);
    else
      qunsetenv(name);
  }
  std::optional<QByteArray> m_address;
  std::optional<QByteArray> m_runtime;
};

// A bus the user has (an address, or the per-user socket) is kept; with none, the client is
// pointed at no bus, never at the library's autolaunch.
TEST(SessionBusGuard, LeavesAKnownBusAloneAndOtherwiseNeverAutolaunches) {
  BusEnvironment saved;
  QTemporaryDir withBus, withoutBus;
  ASSERT_TRUE(withBus.isValid() && withoutBus.isValid());
  QFile socket(withBus.filePath(QStringLiteral("bus")));
  ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
  struct Case {
    const char *name;
    std::optional<QByteArray> address;
    QString runtime;
    bool keepsAddress;
  };
  const Case cases[] = {
      {"address given", QByteArray("unix:path=/run/user/1000/bus"), withoutBus.path(), true},
      {"per-user socket", std::nullopt, withBus.path(), true},
      {"empty address, no socket", QByteArray(), withoutBus.path(), false},
      {"nothing", std::nullopt, QString(), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.address)
      qputenv("DBUS_SESSION_BUS_ADDRESS", *c.address);
    else
      qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (c.runtime.isEmpty())
      qunsetenv("XDG_RUNTIME_DIR");
    else
      qputenv("XDG_RUNTIME_DIR", c.runtime.toLocal8Bit());
    keepSessionBusFromAutolaunching();
    const QByteArray now = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (c.keepsAddress) {
      EXPECT_EQ(now, c.address.value_or(QByteArray()));
    } else {
      EXPECT_TRUE(now.startsWith("unix:path=")) << now.constData();
      EXPECT_FALSE(QFile::exists(QString::fromLocal8Bit(now.mid(10))));
    }
  }
}

// The secure store asks the bus only when one can be there: an address whose every unix
// socket is missing, one of no unix socket at all (a bus turned off with "disabled:", a tcp
// bus the keychain would not use), or none and no per-user socket, cannot be reached.
TEST(SessionBusGuard, TellsAnUnreachableBusFromTheEnvironment) {
  BusEnvironment saved;
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  QFile socket(runtime.filePath(QStringLiteral("bus")));
  ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
  const QByteArray present = QFile::encodeName(socket.fileName());
  qunsetenv("XDG_RUNTIME_DIR");
  struct Case {
    const char *name;
    QByteArray address;
    bool reachable;
  };
  const Case cases[] = {
      {"missing socket", "unix:path=/nonexistent/zelpo-bus", false},
      {"missing socket with a guid", "unix:path=/nonexistent/zelpo-bus,guid=0123abcd", false},
      {"present socket with a guid", "unix:guid=0123abcd,path=" + present, true},
      {"present socket, escaped", "unix:path=" + present.toPercentEncoding("/"), true},
      {"second address present", "unix:path=/nonexistent/zelpo-bus;unix:path=" + present, true},
      {"abstract socket", "unix:abstract=/tmp/dbus-zelpo", true},
      {"tcp", "tcp:host=localhost,port=4711", false},
      {"turned off", "disabled:", false},
      {"turned off, then a present socket", "disabled:;unix:path=" + present, true},
      {"nothing, no per-user socket", QByteArray(), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    qputenv("DBUS_SESSION_BUS_ADDRESS", c.address);
    EXPECT_EQ(sessionBusReachable(), c.reachable);
  }
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  EXPECT_TRUE(sessionBusReachable());
}

}  // namespace
