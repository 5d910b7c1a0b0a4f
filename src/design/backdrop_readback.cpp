#include "design/backdrop_readback.h"

#include <QPainter>

QImage BackdropReadback::read(const QImage &target, const QRect &area, const QRegion &stale) {
  QImage pixels = target.copy(area);
  const QRegion old = stale & area;
  // A panel that moved or resized repaints whole, so only the same spot of the same window
  // has a part left over.
  const bool kept = m_target == target.constBits() && m_targetSize == target.size() &&
                    m_area == area && m_pixels.size() == pixels.size() &&
                    m_pixels.format() == pixels.format();
  if (kept && !old.isEmpty()) {
    QPainter p(&pixels);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &r : old) {
      const QRect local = r.translated(-area.topLeft());
      p.drawImage(local.topLeft(), m_pixels, local);
    }
  }
  m_pixels = pixels;
  m_area = area;
  m_target = target.constBits();
  m_targetSize = target.size();
  return pixels;
}
