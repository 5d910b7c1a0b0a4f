#include "features/security/security_page_column.h"

#include "design/max_width_box.h"
#include "design/window_class.h"

#include <QVBoxLayout>

namespace {
constexpr int kColumnTop = 24;
constexpr int kColumnCompactSide = 16;
constexpr int kColumnLeft = 8;
constexpr int kColumnRight = 24;
}  // namespace

SecurityPageColumn::SecurityPageColumn(QWidget *parent)
    : QWidget(parent),
      m_outer(new QVBoxLayout(this)),
      m_columnWidget(new QWidget),
      m_column(new QVBoxLayout(m_columnWidget)) {
  m_column->setContentsMargins(0, 0, 0, 0);
  m_column->setSpacing(0);
  m_outer->setSpacing(0);
  m_outer->addWidget(new MaxWidthBox(m_columnWidget, kMaxWidth));
  m_outer->addStretch(1);
  applyInsets();
}

void SecurityPageColumn::applyInsets() {
  const bool compact = windowClassOf(this) == WindowClass::compact;
  // Absolute sides: the layout itself does not mirror its margins for right-to-left.
  const int left = compact ? kColumnCompactSide : kColumnLeft;
  const int right = compact ? kColumnCompactSide : kColumnRight;
  const QMargins margins(left, kColumnTop, right, 0);
  if (m_outer->contentsMargins() != margins) m_outer->setContentsMargins(margins);
}

void SecurityPageColumn::resizeEvent(QResizeEvent *event) {
  applyInsets();
  QWidget::resizeEvent(event);
}

void SecurityPageColumn::showEvent(QShowEvent *event) {
  applyInsets();
  QWidget::showEvent(event);
}
