/*
 * Paints a rounded tile showing what a review is about. picture() decides between image and icon,
 * and both shownIcon() and paintEvent() ask it afresh instead of storing the answer, so the tile
 * switches over on the first repaint after the cache can supply the image.
 */
#include "features/reviews/review_avatar.h"

#include "design/colour_math.h"
#include "features/common/product_image_cache.h"
#include "features/reviews/review_colours.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kAvatarRadius = 18;
constexpr int kAvatarIcon = 22;
}  // namespace

ReviewAvatar::ReviewAvatar(std::optional<Product> product, bool isVenue, ProductImageCache *images,
                           QWidget *parent)
    : KitWidget(parent), m_product(std::move(product)), m_isVenue(isVenue), m_images(images) {
  setFixedSize(kSide, kSide);
  // Only a product with an image URL has a picture to wait for. The signal names the image that
  // arrived, and comparing it spares this avatar a repaint for other images.
  if (m_images && !m_isVenue && m_product && m_product->imageUrl()) {
    const QString url = *m_product->imageUrl();
    connect(m_images, &ProductImageCache::loaded, this, [this, url](const QString &loaded) {
      if (loaded == url) update();
    });
  }
}

QImage ReviewAvatar::picture() const {
  if (m_isVenue || !m_images || !m_product || !m_product->imageUrl()) return {};
  // The size is asked for in device pixels to keep the picture sharp: at a ratio of 1.5 the side
  // of 40 becomes 60.
  return m_images->image(*m_product->imageUrl(), int(kSide * devicePixelRatioF()));
}

QString ReviewAvatar::shownIcon() const {
  if (m_isVenue) return QStringLiteral("storefront_rounded");
  return picture().isNull() ? QStringLiteral("local_cafe_rounded") : QString();
}

void ReviewAvatar::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF box(rect());
  QPainterPath shape;
  shape.addRoundedRect(box, kAvatarRadius, kAvatarRadius);
  const QImage image = picture();
  // A null image covers the venue, a product without an image URL and a picture not yet there; all
  // go on to the tile.
  if (!image.isNull()) {
    // Picture, cut to the rounded square.
    p.setClipPath(shape);
    p.drawImage(box, image);
    return;
  }
  const QColor colour = m_isVenue ? glass().accent : QColor::fromRgba(review_colours::info);
  // Tile.
  p.fillPath(shape, withAlpha(colour, review_colours::iconTile));
  // Icon.
  kit().icons().paint(p, box, shownIcon(), kAvatarIcon, glass().readable(colour));
}

void ReviewAvatar::setProduct(std::optional<Product> product) {
  m_product = std::move(product);
  update();
}
