// A client started with a display and no session bus leaves no process behind: it runs as a
// child of this test (its own binary again, the child case of client_start_child.h) while this test
// adopts every orphan of it, so a bus or sound server launched on the side shows up here.
#include "client_start_child.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Processes whose parent is this one, but for `except`.
QList<pid_t> childrenOfThisProcess(qint64 except) {
  QList<pid_t> found;
  const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
  for (const QString &entry : entries) {
    bool number = false;
    const pid_t pid = entry.toInt(&number);
    if (!number || pid == except) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // The fields after the command's closing parenthesis: state, then the parent's id.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 1 && fields.at(1).toInt() == getpid()) found.append(pid);
  }
  return found;
}

QString commandOf(pid_t pid) {
  QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
  if (!file.open(QIODevice::ReadOnly)) return QString::number(pid);
  return QString::fromLocal8Bit(file.readAll().replace('\0', ' ')).trimmed();
}

TEST(LeftoverProcess, NoneOutlivesTheClientWithADisplayAndNoSessionBus) {
  if (qEnvironmentVariableIsSet(kClientStartChildVariable)) GTEST_SKIP() << "the child itself";
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty()) GTEST_SKIP() << "needs Xvfb";
  // Orphans of the child become this process's children instead of init's.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);

  // A free display of its own: the server picks the number and writes it to its output.
  QProcess display;
  display.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1280x900x24"),
                       QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  ASSERT_TRUE(display.waitForStarted(10000));
  QByteArray number;
  while (!number.contains('\n') && display.waitForReadyRead(10000)) number += display.readAll();
  ASSERT_TRUE(number.trimmed().toInt() >= 0 && number.contains('\n')) << number.constData();

  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + number.trimmed());
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  QProcess client;
  startClientChild(client, environment);
  ASSERT_TRUE(client.waitForFinished(60000));
  const QByteArray output = client.readAll();
  EXPECT_TRUE(clientChildPassed(client, output)) << output.constData();

  const QList<pid_t> left = childrenOfThisProcess(display.processId());
  QStringList commands;
  for (pid_t pid : left) commands.append(commandOf(pid));
  EXPECT_TRUE(left.isEmpty()) << qPrintable(commands.join(QStringLiteral("; ")));
  for (pid_t pid : left) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  display.terminate();
  display.waitForFinished(5000);
}

}  // namespace
