/*
 * Presses Tab through a live window and judges whether the resulting order reads naturally. walk
 * records the widgets that take focus, and can note those scrolled out of sight. readingBreak
 * takes such a list and compares neighbours by position, using nameOf to word the first bad pair.
 * Nothing is kept between calls.
 */
#include "tab_walk.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>

namespace tab_walk {

namespace {

// One visible pixel is enough, but it must show in each scroll area up to the window, so nested
// areas are checked one by one.
bool shownInItsScrollAreas(const QWidget *w) {
  for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if (auto *scroll = qobject_cast<const QAbstractScrollArea *>(p)) {
      const QRect inView(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size());
      if (!scroll->viewport()->rect().intersects(inView)) return false;
    }
  return true;
}

}  // namespace

// Returns an empty list when the window does not become active, so a caller should check for that
// before reading the order.
QList<QWidget *> walk(QWidget *root, QWidget *start, int limit, QList<QWidget *> *outOfView) {
  QList<QWidget *> visited;
  // Focus moves only in the active window.
  root->window()->activateWindow();
  if (!QTest::qWaitForWindowActive(root->window())) return visited;
  start->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  QWidget *now = QApplication::focusWidget();
  // The list begins with whatever holds focus after setFocus, which is another widget if start
  // refuses it.
  for (int i = 0; i < limit && now && root->isAncestorOf(now) && !visited.contains(now); ++i) {
    visited << now;
    if (outOfView && !shownInItsScrollAreas(now)) *outOfView << now;
    QTest::keyClick(now, Qt::Key_Tab);
    now = QApplication::focusWidget();
  }
  return visited;
}

QString nameOf(const QWidget *widget) {
  QString text = widget->accessibleName();
  if (text.isEmpty()) text = widget->objectName();
  return QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(" '") + text +
         QLatin1Char('\'');
}

QString readingBreak(const QWidget *root, const QList<QWidget *> &cycle) {
  const bool rtl = root->layoutDirection() == Qt::RightToLeft;
  auto place = [root](const QWidget *w) { return QRect(w->mapTo(root, QPoint(0, 0)), w->size()); };
  // Containers that take focus (scroll areas) read where their content does: left out.
  QList<QWidget *> leaves;
  for (QWidget *w : cycle)
    if (std::none_of(cycle.begin(), cycle.end(),
                     [w](const QWidget *other) { return other != w && w->isAncestorOf(other); }))
      leaves << w;
  if (leaves.isEmpty()) return {};
  // The walk is a cycle: read it from the start of the first line, the line of the widget
  // highest up.
  qsizetype top = 0;
  for (qsizetype i = 1; i < leaves.size(); ++i)
    if (place(leaves[i]).top() < place(leaves[top]).top()) top = i;
  const QRect topRect = place(leaves[top]);
  qsizetype first = top;
  for (qsizetype i = 0; i < leaves.size(); ++i) {
    const QRect c = place(leaves[i]);
    const QRect f = place(leaves[first]);
    // With the topmost widget at y 10 and 30 high, its bottom() is 39: a top of 39 is still on the
    // first line, 40 is not.
    if (c.top() > topRect.bottom()) continue;
    if (rtl ? c.right() > f.right() : c.left() < f.left()) first = i;
  }
  // Rotates the cycle: A, B, C with first at 2 becomes C, A, B. The wrap from last back to first
  // is not compared.
  const QList<QWidget *> visited = leaves.mid(first) + leaves.mid(0, first);
  for (qsizetype i = 1; i < visited.size(); ++i) {
    const QRect a = place(visited[i - 1]);
    const QRect b = place(visited[i]);
    // After a widget spanning y 10 to 39, one starting at 38 counts as a later line, and so does a
    // tall one from 30 to 69, whose centre is 49.
    const bool laterLine = b.top() >= a.bottom() - 1 || b.center().y() > a.bottom();
    const bool sameLine = b.top() <= a.bottom() && a.top() <= b.bottom();
    const bool further = rtl ? b.center().x() < a.center().x() : b.center().x() > a.center().x();
    if (laterLine || (sameLine && further)) continue;
    auto at = [](const QRect &r) {
      return QStringLiteral(" (%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return nameOf(visited[i - 1]) + at(a) + QStringLiteral(" then ") + nameOf(visited[i]) + at(b);
  }
  return {};
}

}  // namespace tab_walk
