#include "design/kit_widget.h"

#include "design/kit_accessible.h"

#include <QEvent>
#include <QPainter>

KitWidget::KitWidget(QWidget *parent) : QWidget(parent) {
  installKitAccessibleFactory();
  follow();
}

KitAccessibleTraits KitWidget::accessibleTraits() const {
  return {};
}

KitAccessibleItem KitWidget::accessibleItem(int) const {
  return {};
}

bool KitWidget::event(QEvent *event) {
  // Polished on its way to being shown, before the layouts that show it measure it: texts are
  // measured in the window's context once, not in the bare one and again when shown.
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Polish ||
      event->type() == QEvent::Show)
    follow();
  return QWidget::event(event);
}

void KitWidget::initPainter(QPainter *painter) const {
  QWidget::initPainter(painter);
  painter->setLayoutDirection(Qt::LayoutDirectionAuto);
}

void KitWidget::kitChanged() {
  updateGeometry();
  update();
}

void KitWidget::follow() {
  KitContext *now = &KitContext::of(this);
  if (now == m_followed) return;
  disconnect(m_connection);
  m_followed = now;
  m_connection = connect(now, &KitContext::changed, this, [this] { kitChanged(); });
  kitChanged();
}
