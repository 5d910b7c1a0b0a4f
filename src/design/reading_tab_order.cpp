#include "design/reading_tab_order.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

bool takesTab(const QWidget *w) {
  return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && !w->focusProxy();
}

// The shown children of `parent`, in reading order.
QList<QWidget *> childrenInReadingOrder(const QWidget *parent) {
  QList<QWidget *> shown;
  for (QObject *object : parent->children()) {
    auto *w = qobject_cast<QWidget *>(object);
    if (w && !w->isWindow() && !w->isHidden()) shown.append(w);
  }
  std::stable_sort(shown.begin(), shown.end(), [](const QWidget *a, const QWidget *b) {
    return a->geometry().top() < b->geometry().top();
  });
  // Rows: a widget starting above the middle of the row's first one belongs to it. Widgets
  // may reach past their neighbours (room for a shadow or a badge), so edges alone would
  // merge the rows of a grid.
  QList<QList<QWidget *>> rows;
  int rowMiddle = 0;
  for (QWidget *w : shown) {
    const QRect g = w->geometry();
    if (rows.isEmpty() || g.top() >= rowMiddle) {
      rows.append(QList<QWidget *>());
      rowMiddle = g.center().y();
    }
    rows.last().append(w);
  }
  const bool rtl = parent->layoutDirection() == Qt::RightToLeft;
  QList<QWidget *> ordered;
  for (QList<QWidget *> &row : rows) {
    std::stable_sort(row.begin(), row.end(), [rtl](const QWidget *a, const QWidget *b) {
      const QRect ga = a->geometry();
      const QRect gb = b->geometry();
      const int sa = rtl ? -ga.right() : ga.left();
      const int sb = rtl ? -gb.right() : gb.left();
      if (sa != sb) return sa < sb;
      // Laid over each other (a bar over its page): the one higher up first.
      return ga.center().y() < gb.center().y();
    });
    ordered += row;
  }
  return ordered;
}

// Ties a widget to the one it reads in place of (or that reads in its place); a child of
// the widget, so it goes with it, and the other side may go first.
class ReadingLink : public QObject {
 public:
  ReadingLink(QWidget *owner, QWidget *other, const char *name) : QObject(owner), m_other(other) {
    setObjectName(QString::fromLatin1(name));
  }
  QWidget *other() const { return m_other; }

 private:
  QPointer<QWidget> m_other;
};

const char kReadsAt[] = "readsAt";
const char kReadsHere[] = "readsHere";

QWidget *linked(const QWidget *w, const char *name) {
  auto *link = w->findChild<ReadingLink *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
  return link ? link->other() : nullptr;
}

void collect(const QWidget *parent, QList<QWidget *> &out);

void collectWidget(QWidget *w, QList<QWidget *> &out) {
  if (takesTab(w)) out.append(w);
  collect(w, out);
  if (QWidget *moved = linked(w, kReadsHere); moved && !moved->isHidden())
    collectWidget(moved, out);
}

void collect(const QWidget *parent, QList<QWidget *> &out) {
  for (QWidget *w : childrenInReadingOrder(parent))
    if (!linked(w, kReadsAt)) collectWidget(w, out);
}

// A widget that takes Tab as input keeps it.
bool typesTab(const QWidget *w) {
  if (auto *edit = qobject_cast<const QTextEdit *>(w)) return !edit->tabChangesFocus();
  if (auto *edit = qobject_cast<const QPlainTextEdit *>(w)) return !edit->tabChangesFocus();
  return false;
}

// Moves focus on Tab and Backtab itself, through the reading order worked out at the moment
// of the key: Qt's own chain is the order widgets were made in, and reordering it with
// setTabOrder moves a focusable widget's focusable children along in ways that undo it.
class ReadingOrderKeeper : public QObject {
 public:
  explicit ReadingOrderKeeper(QWidget *root) : QObject(root), m_root(root) {
    root->installEventFilter(this);
    m_later.setSingleShot(true);
    m_later.setInterval(0);
    connect(&m_later, &QTimer::timeout, this, &ReadingOrderKeeper::watchWidgets);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
      if (now && m_root && m_root->isAncestorOf(now)) watchWidgets();
    });
  }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched == m_root) {
      switch (event->type()) {
        case QEvent::Show:
        case QEvent::LayoutRequest:
        case QEvent::ChildAdded:
          m_later.start();
          break;
        default:
          break;
      }
      return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool back = key->key() == Qt::Key_Backtab ||
                      (key->key() == Qt::Key_Tab && key->modifiers() & Qt::ShiftModifier);
    const bool forward = key->key() == Qt::Key_Tab && !back;
    const Qt::KeyboardModifiers others =
        key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!(forward || back) || others || !widget || typesTab(widget) || !m_root || isNested())
      return QObject::eventFilter(watched, event);
    return move(widget, forward);
  }

 private:
  // A root inside another leaves the keys to the outer one, which orders both.
  bool isNested() const {
    for (QWidget *w = m_root->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
      for (QObject *child : w->children())
        if (dynamic_cast<ReadingOrderKeeper *>(child)) return true;
    return false;
  }

  // Focus to the next (or previous) widget in reading order; past either end it leaves the
  // root the way Qt's chain does.
  bool move(QWidget *from, bool forward) {
    const QList<QWidget *> order = readingOrder(m_root);
    const qsizetype at = order.indexOf(from);
    if (at < 0) return false;
    const qsizetype next = at + (forward ? 1 : -1);
    if (next >= 0 && next < order.size()) {
      focus(order[next], forward);
      return true;
    }
    // Past the end: the first widget outside the root in Qt's chain, else round again.
    for (QWidget *w = forward ? from->nextInFocusChain() : from->previousInFocusChain();
         w && w != from; w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
      if (m_root->isAncestorOf(w) || !takesTab(w) || !w->isVisible() ||
          w->window() != from->window())
        continue;
      focus(w, forward);
      return true;
    }
    focus(order[forward ? 0 : order.size() - 1], forward);
    return true;
  }

  // Focus to `target`, scrolled into view as Qt's own Tab does inside scroll areas.
  static void focus(QWidget *target, bool forward) {
    target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    for (QWidget *w = target->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
      if (auto *scroll = qobject_cast<QScrollArea *>(w)) scroll->ensureWidgetVisible(target);
  }

  void watchWidgets() {
    if (!m_root) return;
    for (QWidget *w : readingOrder(m_root)) {
      if (m_watched.contains(w)) continue;
      m_watched.insert(w);
      w->installEventFilter(this);
      connect(w, &QObject::destroyed, this, [this, w] { m_watched.remove(w); });
    }
  }

  QPointer<QWidget> m_root;
  QTimer m_later;
  QSet<QWidget *> m_watched;
};

}  // namespace

QList<QWidget *> readingOrder(const QWidget *root) {
  QList<QWidget *> order;
  collect(root, order);
  return order;
}

void readInPlaceOf(QWidget *moved, QWidget *place) {
  new ReadingLink(moved, place, kReadsAt);
  new ReadingLink(place, moved, kReadsHere);
}

void followReadingOrder(QWidget *root) {
  new ReadingOrderKeeper(root);
}
