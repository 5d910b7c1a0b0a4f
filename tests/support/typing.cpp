/*
 * Sends a string to a widget one UTF-16 unit at a time; a character outside the basic plane, such
 * as an emoji, arrives as two events.
 */
#include "typing.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

namespace testing_support {

void typeKeys(QWidget *input, const QString &text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(input, c.toLatin1());
    } else {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(input, &press);
    }
  }
}

}  // namespace testing_support
