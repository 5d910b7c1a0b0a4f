/*
 * Fills its one-pixel height with the divider colour, clear of the indent: 100 wide with an indent
 * of 16 covers x 16 to 99, or 0 to 83 right to left.
 */
#include "design/divider_line.h"

#include <QPainter>

DividerLine::DividerLine(int startIndent, QWidget *parent) : KitWidget(parent), m_indent(startIndent) {
  setFixedHeight(1);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DividerLine::paintEvent(QPaintEvent *) {
  QPainter p(this);
  QRect line = rect();
  if (layoutDirection() == Qt::RightToLeft)
    line.setRight(line.right() - m_indent);
  else
    line.setLeft(m_indent);
  p.fillRect(line, glass().divider);
}
