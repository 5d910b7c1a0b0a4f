#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// The client's start-up as `main` runs it, in a child process of a test: the case
// ClientStartChild.ReachesTheLogin of this binary (client_start_child_test.cpp).
inline constexpr const char *kClientStartChildVariable = "ZELPO_CLIENT_START_CHILD";

// Starts the child case with `environment`. The parent may run as one shard of many; the
// child drops the shard variables, or gtest could deal its only case to another shard.
inline void startClientChild(QProcess &process, QProcessEnvironment environment) {
  environment.insert(QString::fromLatin1(kClientStartChildVariable), QStringLiteral("1"));
  environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
  environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ClientStartChild.ReachesTheLogin")});
}

inline bool clientChildPassed(const QProcess &process, const QByteArray &output) {
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
         output.contains("[       OK ] ClientStartChild.ReachesTheLogin");
}
