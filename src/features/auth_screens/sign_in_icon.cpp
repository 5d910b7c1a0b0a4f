/*
 * Draws one named icon at a fixed size, asking the colour function for its colour on each paint,
 * so a repaint is enough to pick up a new palette.
 */
#include "features/auth_screens/sign_in_icon.h"

#include <QPainter>

SignInIcon::SignInIcon(const QString &name, int size, ColourOf colour, QWidget *parent)
    : KitWidget(parent), m_name(name), m_size(size), m_colour(std::move(colour)) {
  setFixedSize(size, size);
  // Clicks pass through to whatever lies beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SignInIcon::setIcon(const QString &name, ColourOf colour) {
  m_name = name;
  m_colour = std::move(colour);
  update();
}

void SignInIcon::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  kit().icons().paint(painter, QRectF(rect()), m_name, m_size, m_colour(glass()));
}
