/*
 * Presents kit widgets and the parts they paint to assistive technology through Qt's accessibility
 * interfaces. The factory makes a node for a kit widget, which lists the real child widgets first
 * and the painted items after them. Item nodes are made on first request and hold just the widget
 * and an index, so names, rectangles and states are read live. The announce functions only send
 * events, so the widget must hold its new state before one is called.
 */
#include "design/kit_accessible.h"

#include "design/kit_widget.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

namespace {

// A painted part of a kit widget as its own node; it reads the widget each time it is asked.
class KitAccessibleItemNode : public QAccessibleInterface {
 public:
  KitAccessibleItemNode(KitWidget *widget, int index) : m_widget(widget), m_index(index) {}

  // Checked at each call because a node outlives a shrinking list: when 5 items become 3, node 4
  // turns invalid, and it is valid again if the list grows back.
  bool isValid() const override { return m_widget && m_index < m_widget->accessibleItemCount(); }
  QObject *object() const override { return nullptr; }
  QWindow *window() const override {
    return m_widget ? m_widget->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface *parent() const override {
    return m_widget ? QAccessible::queryAccessibleInterface(m_widget) : nullptr;
  }
  QAccessibleInterface *child(int) const override { return nullptr; }
  QAccessibleInterface *childAt(int, int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface *) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && isValid() ? item().name : QString();
  }
  void setText(QAccessible::Text, const QString &) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = item().rect;
    return QRect(m_widget->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    s.selectable = true;
    s.focusable = true;
    s.selected = item().selected;
    // Keyboard focus belongs to the whole widget, so its selected item counts as the focused one.
    s.focused = s.selected && m_widget->hasFocus();
    if (!m_widget->isVisible()) s.invisible = true;
    return s;
  }

 private:
  // Makes no check of its own; callers test isValid() first, as the widget may be gone or the
  // index past the end.
  KitAccessibleItem item() const { return m_widget->accessibleItem(m_index); }

  QPointer<KitWidget> m_widget;
  int m_index;
};

class KitAccessible : public QAccessibleWidget {
 public:
  explicit KitAccessible(KitWidget *widget) : QAccessibleWidget(widget) {}
  ~KitAccessible() override {
    // Qt's registry owns the item nodes, so they are deleted through their ids; otherwise they
    // would stay registered after this node goes.
    for (QAccessible::Id id : std::as_const(m_items)) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override {
    return QAccessibleWidget::childCount() + kitWidget()->accessibleItemCount();
  }

  // With 2 child widgets and 5 items, indexes 0 and 1 go to the base class, 4 is item 2, and 7
  // gives null.
  QAccessibleInterface *child(int index) const override {
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets) return QAccessibleWidget::child(index);
    const int item = index - widgets;
    if (item >= kitWidget()->accessibleItemCount()) return nullptr;
    return itemNode(item);
  }

  // Searches only the nodes made so far, since an item without a node cannot be the one asked
  // about. A node past the end of a shrunken list gives -1, in step with childCount().
  int indexOfChild(const QAccessibleInterface *child) const override {
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
      if (QAccessible::accessibleInterface(it.value()) == child)
        return it.key() < kitWidget()->accessibleItemCount()
                   ? QAccessibleWidget::childCount() + it.key()
                   : -1;
    return QAccessibleWidget::indexOfChild(child);
  }

  QAccessibleInterface *focusChild() const override {
    if (kitWidget()->hasFocus())
      for (int i = 0; i < kitWidget()->accessibleItemCount(); ++i)
        if (kitWidget()->accessibleItem(i).selected) return itemNode(i);
    return QAccessibleWidget::focusChild();
  }

  QAccessible::Role role() const override { return kitWidget()->accessibleTraits().role; }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const KitAccessibleTraits traits = kitWidget()->accessibleTraits();
    // A set optional makes the control checkable even when its value is false; an unset one leaves
    // the base class's flags as they are.
    if (traits.checked) {
      s.checkable = true;
      s.checked = *traits.checked;
    }
    if (traits.selected) {
      s.selectable = true;
      s.selected = *traits.selected;
    }
    if (traits.busy) s.busy = true;
    if (traits.hidden) s.invisible = true;
    if (!kitWidget()->isAccessibleActionEnabled()) {
      s.disabled = true;
      s.focusable = false;
    }
    return s;
  }

  QStringList actionNames() const override {
    return kitWidget()->isAccessibleActionEnabled() ? kitWidget()->accessibleTraits().actions
                                                    : QStringList();
  }

  void doAction(const QString &name) override {
    // The list is empty while actions are disabled, so this one test turns away both unknown names
    // and a disabled widget.
    if (actionNames().contains(name)) kitWidget()->doAccessibleAction(name);
  }

 private:
  KitWidget *kitWidget() const { return static_cast<KitWidget *>(widget()); }

  // Made once per index and kept with the widget's node, as readers hold on to their ids.
  QAccessibleInterface *itemNode(int item) const {
    if (const auto it = m_items.constFind(item); it != m_items.cend())
      return QAccessible::accessibleInterface(it.value());
    auto *node = new KitAccessibleItemNode(kitWidget(), item);
    // Registering passes ownership to Qt, which is why the id is kept here rather than the
    // pointer.
    m_items.insert(item, QAccessible::registerAccessibleInterface(node));
    return node;
  }

  mutable QHash<int, QAccessible::Id> m_items;
};

QAccessibleInterface *kitAccessibleFactory(const QString &, QObject *object) {
  if (auto *widget = qobject_cast<KitWidget *>(object)) return new KitAccessible(widget);
  return nullptr;
}

}  // namespace

void installKitAccessibleFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(kitAccessibleFactory);
    return true;
  }();
  Q_UNUSED(installed);
}

void announceCheckedChange(QWidget *widget) {
  // The event's state marks which flags changed, not their new values, so this is true for a
  // switch turned off as well.
  QAccessible::State changed;
  changed.checked = true;
  QAccessibleStateChangeEvent event(widget, changed);
  QAccessible::updateAccessibility(&event);
}

void announceSelectedChange(QWidget *widget) {
  QAccessible::State changed;
  changed.selected = true;
  QAccessibleStateChangeEvent event(widget, changed);
  QAccessible::updateAccessibility(&event);
}

void announceItemFocus(KitWidget *widget, int index) {
  QAccessibleInterface *node = QAccessible::queryAccessibleInterface(widget);
  if (!node) return;
  // Items sit at the end of the child list: with 7 children of which 5 are items, item 3 is child
  // 5. The focus event names it by this number because it is sent for the widget.
  const int child = node->childCount() - widget->accessibleItemCount() + index;
  if (QAccessibleInterface *item = node->child(child)) {
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent selected(item, changed);
    QAccessible::updateAccessibility(&selected);
  }
  QAccessibleEvent focus(widget, QAccessible::Focus);
  focus.setChild(child);
  QAccessible::updateAccessibility(&focus);
}

void announceAlert(QWidget *widget) {
  QAccessibleEvent event(widget, QAccessible::Alert);
  QAccessible::updateAccessibility(&event);
}
