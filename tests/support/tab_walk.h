#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace tab_walk {

// The widgets Tab visits from `start`, pressing it until focus comes back to one already seen
// or leaves `root`, at most `limit` presses; `start` first.
// Widgets focused while a scroll area around them showed none of them go to `outOfView`.
QList<QWidget *> walk(QWidget *root, QWidget *start, int limit = 40,
                      QList<QWidget *> *outOfView = nullptr);

// Empty when each widget of the Tab cycle, read from the one highest up and nearest the
// reading start, reads after the one before it: on a later line, or on the same line further
// along the reading direction of `root`. Else names the first pair that reads backwards.
QString readingBreak(const QWidget *root, const QList<QWidget *> &cycle);

// "QLineEdit 'email'" for messages.
QString nameOf(const QWidget *widget);

}  // namespace tab_walk
