#include "core/storage/safe_file_name.h"

#include <QSet>

namespace {
// Room for " (n)" within the 255 bytes that file systems allow.
constexpr qsizetype maxNameBytes = 200;

bool isForbidden(QChar c) {
  return c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"<>:\"/\\|?*").contains(c);
}

bool isDeviceName(const QString &name) {
  static const QSet<QString> devices = [] {
    QSet<QString> names = {"CON", "PRN", "AUX", "NUL"};
    for (int i = 0; i <= 9; ++i)
      names << QStringLiteral("COM%1").arg(i) << QStringLiteral("LPT%1").arg(i);
    return names;
  }();
  // Windows ignores everything from the first dot: "con.tar.gz" is the console too.
  return devices.contains(name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper());
}

// The dot of the extension; none for a name without one or a name that starts with it.
qsizetype extensionDot(const QString &name) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot > 0 ? dot : -1;
}

void chopCharacter(QString &text) {
  text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
}
}  // namespace

QString safeFileName(const QString &name) {
  // Only the last part of anything that looks like a path.
  QString safe =
      name.mid(qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
  for (QChar &c : safe)
    if (isForbidden(c)) c = QLatin1Char('_');
  safe = safe.trimmed();
  // Windows drops trailing dots and spaces; "." and ".." vanish here too.
  while (!safe.isEmpty() && (safe.back() == QLatin1Char('.') || safe.back().isSpace()))
    safe.chop(1);
  if (safe.isEmpty()) safe = QStringLiteral("download");
  if (isDeviceName(safe)) safe.prepend(QLatin1Char('_'));

  const qsizetype dot = extensionDot(safe);
  QString stem = dot < 0 ? safe : safe.left(dot);
  QString extension = dot < 0 ? QString() : safe.mid(dot);
  while ((stem + extension).toUtf8().size() > maxNameBytes) {
    if (stem.size() > 1)
      chopCharacter(stem);
    else
      chopCharacter(extension);
  }
  return stem + extension;
}

QString numberedFileName(const QString &name, int n) {
  const qsizetype dot = extensionDot(name);
  if (dot < 0) return QStringLiteral("%1 (%2)").arg(name).arg(n);
  return QStringLiteral("%1 (%2)%3").arg(name.left(dot)).arg(n).arg(name.mid(dot));
}
