/*
 * Finds the resident set size by matching the VmRSS line of the process's status file, and gives
 * -1 when the file cannot be opened or has no such line.
 */
#include "process_memory.h"

#include <QFile>
#include <QRegularExpression>

qint64 residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QRegularExpression rss(QStringLiteral("^VmRSS:\\s+(\\d+) kB"),
                               QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = rss.match(QString::fromLatin1(status.readAll()));
  return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}
