/*
 * Paints a fixed-size icon that lets mouse events through, asking its colour function for the
 * current palette's colour at each paint.
 */
#include "features/reviews/review_icon.h"

#include <QPainter>

ReviewIcon::ReviewIcon(const QString &icon, int size, Colour colour, QWidget *parent)
    : KitWidget(parent), m_icon(icon), m_size(size), m_colour(std::move(colour)) {
  setFixedSize(size, size);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ReviewIcon::paintEvent(QPaintEvent *) {
  QPainter p(this);
  kit().icons().paint(p, QRectF(rect()), m_icon, m_size, m_colour(glass()));
}
