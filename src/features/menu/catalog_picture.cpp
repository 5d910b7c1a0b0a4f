/*
 * Paints a cached picture cropped to a rounded square. The widget asks the cache for the image on
 * each paint and repaints when the cache reports its URL as loaded; without a cache, a URL or an
 * image it paints nothing.
 */
#include "features/menu/catalog_picture.h"

#include "features/common/product_image_cache.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

CatalogPicture::CatalogPicture(std::optional<QString> url, int side, double radius,
                               ProductImageCache *cache, QWidget *parent)
    : KitWidget(parent), m_url(std::move(url)), m_radius(radius), m_cache(cache) {
  setFixedSize(side, side);
  if (m_cache && m_url)
    connect(m_cache, &ProductImageCache::loaded, this, [this](const QString &loaded) {
      if (loaded == *m_url) update();
    });
}

bool CatalogPicture::hasPicture() const {
  if (!m_cache || !m_url) return false;
  // The size is in physical pixels, as in paintEvent(): 40 px at a ratio of 1.5 asks for 60.
  return !m_cache->image(*m_url, int(std::lround(width() * devicePixelRatioF()))).isNull();
}

void CatalogPicture::paintEvent(QPaintEvent *) {
  if (!m_cache || !m_url) return;
  const QImage picture = m_cache->image(*m_url, int(std::lround(width() * devicePixelRatioF())));
  if (picture.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF area = rect();
  QPainterPath clip;
  clip.addRoundedRect(area, m_radius, m_radius);
  p.setClipPath(clip);
  // Expanding fills the square and lets the rest overflow: 200 × 100 in a 40 × 40 area becomes 80
  // × 40, and 20 px fall outside on either side.
  const QSizeF scaled = QSizeF(picture.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
  p.drawImage(QRectF(area.center().x() - scaled.width() / 2,
                     area.center().y() - scaled.height() / 2, scaled.width(), scaled.height()),
              picture);
}
