#include "design/max_width_box.h"

#include <QEvent>

MaxWidthBox::MaxWidthBox(QWidget *child, int maxWidth, QWidget *parent)
    : QWidget(parent), m_child(child), m_maxWidth(maxWidth) {
  child->setParent(this);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize MaxWidthBox::sizeHint() const {
  const QSize hint = m_child->sizeHint();
  return {std::min(hint.width(), m_maxWidth), hint.height()};
}

QSize MaxWidthBox::minimumSizeHint() const {
  return {0, m_child->minimumSizeHint().height()};
}

int MaxWidthBox::heightForWidth(int width) const {
  const int w = std::min(width, m_maxWidth);
  return m_child->hasHeightForWidth() ? m_child->heightForWidth(w) : m_child->sizeHint().height();
}

bool MaxWidthBox::event(QEvent *event) {
  // Without a layout of its own nothing passes the child's new size on: ask the parent's layout
  // for room again, and place the child anew.
  if (event->type() == QEvent::LayoutRequest) {
    updateGeometry();
    resizeEvent(nullptr);
  }
  return QWidget::event(event);
}

void MaxWidthBox::resizeEvent(QResizeEvent *) {
  const int w = std::min(width(), m_maxWidth);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // The child keeps its own height, at most the box's.
  const int natural =
      m_child->hasHeightForWidth() ? m_child->heightForWidth(w) : m_child->sizeHint().height();
  const int h = natural > 0 ? std::min(natural, height()) : height();
  m_child->setGeometry(rtl ? width() - w : 0, 0, w, h);
}
