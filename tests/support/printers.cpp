/*
 * Turns Qt and JSON values into readable text on the stream GoogleTest supplies. The list printer
 * reuses the string printer, so its elements are quoted the same way.
 */
#include "printers.h"

#include <QDebug>

void PrintTo(const QString &value, std::ostream *os) { *os << '"' << value.toStdString() << '"'; }

void PrintTo(const QByteArray &value, std::ostream *os) {
  *os << "QByteArray(\"" << value.toStdString() << "\")";
}

void PrintTo(const QStringList &value, std::ostream *os) {
  *os << '[';
  // Two strings a and b print as ["a", "b"], and an empty list as [].
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (i) *os << ", ";
    PrintTo(value[i], os);
  }
  *os << ']';
}

void PrintTo(const QUrl &value, std::ostream *os) { *os << value.toString().toStdString(); }

void PrintTo(const QSize &value, std::ostream *os) {
  *os << value.width() << "x" << value.height();
}

// Size first, then position: a 100 by 20 rectangle at (5, 7) prints as 100x20+5+7.
void PrintTo(const QRect &value, std::ostream *os) {
  *os << value.width() << "x" << value.height() << "+" << value.x() << "+" << value.y();
}

void PrintTo(const QVariant &value, std::ostream *os) {
  QString text;
  // The temporary QDebug ends with this statement, which completes the output in text before it is
  // read below.
  QDebug(&text).nospace() << value;
  *os << text.toStdString();
}

namespace nlohmann {
void PrintTo(const ordered_json &value, std::ostream *os) { *os << value.dump(); }
void PrintTo(const json &value, std::ostream *os) { *os << value.dump(); }
}  // namespace nlohmann
