#include "design/ambient_background.h"

#include "design/blur.h"
#include "design/image_bands.h"

#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The blurred copy is a further half of the half-size backdrop: a quarter of the page.
constexpr double kBlurredScale = 0.5;
// Rows of the page backdrop stretched at a time: few enough for the UI thread alone.
constexpr int kFrostBand = 32;
// How long after a resized page's first frame at its new size the full-size copy is made.
// Until then frames (the steps of a resize, and a page's very first frame) draw without one:
// making it costs a page of fresh memory and a stretch of every pixel, which only pays from
// the next frame on.
constexpr int kStretchAfterMs = 150;

}  // namespace

AmbientBackground::AmbientBackground(QWidget *parent) : KitWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_stretchLater.setSingleShot(true);
  m_stretchLater.setInterval(kStretchAfterMs);
  connect(&m_stretchLater, &QTimer::timeout, this, &AmbientBackground::makeStretched);
}

void AmbientBackground::setChild(QWidget *child) {
  layout()->addWidget(child);
}

AmbientKey AmbientBackground::keyFor(const QSize &area, const GlassPalette &palette) {
  AmbientKey key;
  key.width = static_cast<int>(std::ceil(area.width() * tokens::ambient::scale));
  key.height = static_cast<int>(std::ceil(area.height() * tokens::ambient::scale));
  key.background = palette.background;
  key.colours = QList<QColor>(palette.backgroundGradient.begin(), palette.backgroundGradient.end());
  key.dark = palette.isDark();
  return key;
}

void AmbientBackground::refresh() {
  if (width() <= 0 || height() <= 0) {
    m_key = {};
    m_image = {};
    m_stretched.reset();
    m_blurred.clear();
    return;
  }
  const AmbientKey next = keyFor(size(), glass());
  if (next == m_key && !m_image.isNull()) {
    if (m_stretched && m_stretched->size() != size() * devicePixelRatioF()) {
      m_stretched.reset();
      m_blurred.clear();
    }
    return;
  }
  m_key = next;
  m_image = kit().ambientCache().get(next);
  m_stretched.reset();
  m_blurred.clear();
}

void AmbientBackground::resizeEvent(QResizeEvent *event) {
  refresh();
  KitWidget::resizeEvent(event);
}

void AmbientBackground::kitChanged() {
  // Until its first resize event a page has a made-up size (a page being built, or polished
  // just before it is shown): the resize event that comes with showing it paints the backdrop.
  if (!testAttribute(Qt::WA_PendingResizeEvent)) refresh();
  KitWidget::kitChanged();
}

void AmbientBackground::paintEvent(QPaintEvent *event) {
  QPainter p(this);
  if (m_image.isNull()) {
    // Nothing to stretch: the plain background.
    p.fillRect(rect(), glass().background);
    return;
  }
  // The half-size backdrop, stretched once per size and then copied as it is.
  const qreal dpr = devicePixelRatioF();
  if (!m_stretched) m_stretched = kit().ambientCache().heldStretched(m_key, size() * dpr);
  if (!m_stretched) {
    for (const QRect &r : event->region()) drawStretchedInBands(p, QRectF(rect()), m_image, r);
    if (!m_painted) {
      // The page's first frame: the copy is made once the frame is out, after the work the
      // frame itself sets off on its next turn.
      m_painted = true;
      QTimer::singleShot(0, this, [this] {
        QTimer::singleShot(0, this, &AmbientBackground::makeStretched);
      });
    } else if (!m_stretchLater.isActive()) {
      // A new size of a page already shown (a resize in progress): a moment later, not pushed
      // back by the frames that follow.
      m_stretchLater.start();
    }
    return;
  }
  for (const QRect &r : event->region())
    drawPixmapInBands(p, r, *m_stretched,
                      QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr).toRect());
}

void AmbientBackground::makeStretched() {
  if (m_image.isNull() || m_stretched) return;
  const qreal dpr = devicePixelRatioF();
  const QSize pixels = size() * dpr;
  const bool opaque = glass().background.alpha() == 255;
  m_stretched = kit().ambientCache().stretched(m_key, pixels, [&] {
    return QPixmap::fromImage(AmbientImageCache::stretchedCopy(m_image, pixels, opaque, dpr));
  });
}

Backdrop AmbientBackground::backdropFor(const QWidget *panel, const QRectF &rect, double sigma) {
  if (m_image.isNull()) return {};
  const int key = static_cast<int>(std::lround(sigma * 10));
  const qreal dpr = devicePixelRatioF();
  auto it = m_blurred.find(key);
  if (it == m_blurred.end()) {
    // Blurred once per sigma and stretched to the page's pixels: the backdrop does not move
    // when content scrolls over it, so every panel, wherever it is, copies its part as it is.
    const QSize pixels = (QSizeF(size()) * dpr).toSize().expandedTo(QSize(1, 1));
    it = m_blurred.insert(key, kit().ambientCache().frost(m_key, pixels, key, [&] {
      AmbientFrost frosted;
      frosted.small = downscaledBlur(m_image, sigma * tokens::ambient::scale, kBlurredScale);
      frosted.full = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
      frosted.filled = QList<bool>((frosted.full.height() + kFrostBand - 1) / kFrostBand, false);
      return frosted;
    }));
  }
  const QRectF here = rect.translated(panel->mapTo(this, QPoint(0, 0)));
  // Only the bands under a panel are stretched; each with the whole image's mapping, so
  // bands meet without a seam.
  AmbientFrost &frosted = **it;
  const QRect rows = QRectF(here.topLeft() * dpr, here.size() * dpr).toAlignedRect();
  const int first = std::max(0, rows.top() / kFrostBand);
  const int last = std::min(int(frosted.filled.size()) - 1, rows.bottom() / kFrostBand);
  for (int band = first; band <= last; ++band) {
    if (frosted.filled[band]) continue;
    QPainter p(&frosted.full);
    p.setClipRect(0, band * kFrostBand, frosted.full.width(), kFrostBand);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(frosted.full.size())), frosted.small,
                QRectF(QPointF(0, 0), QSizeF(size()) * tokens::ambient::scale * kBlurredScale));
    frosted.filled[band] = true;
  }
  // The blur clamps at the edges, so an opaque page backdrop stays opaque.
  return {frosted.full, QRectF(here.topLeft() * dpr, here.size() * dpr),
          glass().background.alpha() == 255};
}

AmbientBackground *AmbientBackground::behind(const QWidget *widget) {
  for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto *ambient = qobject_cast<AmbientBackground *>(w)) return ambient;
  return nullptr;
}

BackdropSource backdropBehind(const QWidget *panel, const QRectF &rect, QWidget *layer,
                              BackdropReadback *readback) {
  if (layer) {
    return [panel, rect, layer, readback](double sigma, QPainter &painter) -> Backdrop {
      const double scale = tokens::blur::backdropScale;
      const double margin = std::ceil(sigma * 2);
      // On the raster backing store everything beneath the panel has already been painted in
      // this frame: read those pixels back instead of painting the layer a second time.
      QPaintEngine *engine = painter.paintEngine();
      QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
      if (device && device->devType() == QInternal::Image) {
        const QImage &target = *static_cast<const QImage *>(device);
        const QTransform toDevice = painter.deviceTransform();
        const QRectF under = toDevice.mapRect(rect);
        const double deviceMargin = margin * target.devicePixelRatio();
        const QRect area = under.adjusted(-deviceMargin, -deviceMargin, deviceMargin, deviceMargin)
                               .toAlignedRect() &
                           target.rect();
        if (area.isEmpty()) return {};
        const double deviceScale = scale / target.devicePixelRatio();
        QImage beneath;
        if (readback) {
          // What the panel covers but does not repaint now still shows its last frame.
          const QRegion repainted = engine->systemClip();
          const QRegion stale =
              repainted.isEmpty()
                  ? QRegion()
                  : QRegion(toDevice.mapRect(QRectF(panel->rect())).toAlignedRect()) - repainted;
          beneath = readback->read(target, area, stale);
        } else {
          beneath = target.copy(area);
        }
        QImage image =
            beneath.scaled((QSizeF(area.size()) * deviceScale).toSize().expandedTo(QSize(1, 1)),
                           Qt::IgnoreAspectRatio, Qt::FastTransformation);
        image.setDevicePixelRatio(1);
        blurImage(image, sigma * scale);
        return {image, QRectF((under.topLeft() - area.topLeft()) * deviceScale,
                              under.size() * deviceScale)};
      }
      // Elsewhere (a grab into a pixmap) render the layer itself.
      // The layer is usually a sibling below the panel, so map through the window they share.
      const QPoint offset =
          panel->mapTo(panel->window(), QPoint(0, 0)) - layer->mapTo(layer->window(), QPoint(0, 0));
      const QRectF inLayer = rect.translated(offset);
      const QRect area =
          inLayer.adjusted(-margin, -margin, margin, margin).toAlignedRect() & layer->rect();
      if (area.isEmpty()) return {};
      // Rendered unscaled (a scaled painter would make Qt render through a full-window
      // pixmap), then shrunk, so the blur runs on a sixteenth of the pixels.
      QImage full(area.size(), QImage::Format_ARGB32_Premultiplied);
      full.fill(Qt::transparent);
      layer->render(&full, QPoint(), QRegion(area));
      QImage image = full.scaled((QSizeF(area.size()) * scale).toSize().expandedTo(QSize(1, 1)),
                                 Qt::IgnoreAspectRatio, Qt::FastTransformation);
      blurImage(image, sigma * scale);
      return {image, QRectF((inLayer.topLeft() - area.topLeft()) * scale, inLayer.size() * scale)};
    };
  }
  AmbientBackground *ambient = AmbientBackground::behind(panel);
  if (!ambient) return {};
  return [ambient, panel, rect](double sigma, QPainter &) {
    return ambient->backdropFor(panel, rect, sigma);
  };
}
