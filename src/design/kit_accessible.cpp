#include "design/kit_accessible.h"

#include "design/kit_widget.h"

#include <QAccessibleWidget>

namespace {

class KitAccessible : public QAccessibleWidget {
 public:
  explicit KitAccessible(KitWidget *widget) : QAccessibleWidget(widget) {}

  QAccessible::Role role() const override { return kitWidget()->accessibleTraits().role; }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const KitAccessibleTraits traits = kitWidget()->accessibleTraits();
    if (traits.checked) {
      s.checkable = true;
      s.checked = *traits.checked;
    }
    if (traits.selected) {
      s.selectable = true;
      s.selected = *traits.selected;
    }
    if (traits.busy) s.busy = true;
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
    if (actionNames().contains(name)) kitWidget()->doAccessibleAction(name);
  }

 private:
  KitWidget *kitWidget() const { return static_cast<KitWidget *>(widget()); }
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

void announceAlert(QWidget *widget) {
  QAccessibleEvent event(widget, QAccessible::Alert);
  QAccessible::updateAccessibility(&event);
}
