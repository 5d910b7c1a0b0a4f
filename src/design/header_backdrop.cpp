/*
 * Paints the fill behind a header in up to three layers: the blurred content, the glass fill over
 * it, then the hairline. The quality level picks the blur sigma, and a sigma of 0 switches to the
 * solid colour and skips reading the content.
 */
#include "design/header_backdrop.h"

#include "design/ambient_background.h"

#include <QPainter>

HeaderBackdrop::HeaderBackdrop(QWidget *parent) : KitWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HeaderBackdrop::setOpacity(double opacity) {
  if (opacity == m_opacity) return;
  m_opacity = opacity;
  update();
}

double HeaderBackdrop::blurSigma() const {
  switch (glassQualityOf(this)) {
    case GlassQuality::full:
      return tokens::blur::panel;
    case GlassQuality::reduced:
      return tokens::blur::panel / 2;
    case GlassQuality::solid:
      return 0;
  }
  return 0;
}

void HeaderBackdrop::paintEvent(QPaintEvent *) {
  // m_opacity starts at 0, so nothing shows until setOpacity raises it.
  if (m_opacity <= 0) return;
  QPainter p(this);
  p.setOpacity(m_opacity);
  const QRectF area(rect());
  const double sigma = blurSigma();
  if (sigma > 0) {
    if (const BackdropSource source = backdropBehind(this, area, m_layer.data(), &m_readback)) {
      const Backdrop backdrop = source(sigma, p);
      if (!backdrop.image.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(area, backdrop.image, backdrop.source);
      }
    }
    // Drawn also when no source or image came back, so the header then has the tint without the
    // blur.
    p.fillRect(area, glass().glassFillStrong);
  } else {
    p.fillRect(area, glass().solidSurface);
  }
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(glass().divider, tokens::page::headerBorder));
  // The hairline lies on the widget's last row, where it is not clipped away.
  const double y = area.bottom() - tokens::page::headerBorder / 2;
  p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
}
