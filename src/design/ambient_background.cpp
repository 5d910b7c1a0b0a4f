#include "design/ambient_background.h"

#include "design/blur.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The blurred copy is a further half of the half-size backdrop: a quarter of the page.
constexpr double kBlurredScale = 0.5;

}  // namespace

AmbientBackground::AmbientBackground(QWidget *parent) : KitWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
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
    m_stretched = {};
    m_blurred.clear();
    return;
  }
  const AmbientKey next = keyFor(size(), glass());
  if (next == m_key && !m_image.isNull()) {
    if (m_stretched.size() != size() * devicePixelRatioF()) m_stretched = {};
    return;
  }
  m_key = next;
  m_image = kit().ambientCache().get(next);
  m_stretched = {};
  m_blurred.clear();
}

void AmbientBackground::resizeEvent(QResizeEvent *event) {
  refresh();
  KitWidget::resizeEvent(event);
}

void AmbientBackground::kitChanged() {
  refresh();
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
  if (m_stretched.isNull()) {
    m_stretched = QPixmap::fromImage(
        m_image.scaled(size() * dpr, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_stretched.setDevicePixelRatio(dpr);
  }
  for (const QRect &r : event->region())
    p.drawPixmap(r, m_stretched, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
}

Backdrop AmbientBackground::backdropFor(const QWidget *panel, const QRectF &rect, double sigma) {
  if (m_image.isNull()) return {};
  const int key = static_cast<int>(std::lround(sigma * 10));
  auto it = m_blurred.find(key);
  if (it == m_blurred.end())
    it = m_blurred.insert(key,
                          downscaledBlur(m_image, sigma * tokens::ambient::scale, kBlurredScale));
  const double scale = tokens::ambient::scale * kBlurredScale;
  const QRectF here = rect.translated(panel->mapTo(this, QPoint(0, 0)));
  return {*it, QRectF(here.topLeft() * scale, here.size() * scale)};
}

AmbientBackground *AmbientBackground::behind(const QWidget *widget) {
  for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
    if (auto *ambient = qobject_cast<AmbientBackground *>(w)) return ambient;
  return nullptr;
}

BackdropSource backdropBehind(const QWidget *panel, const QRectF &rect, QWidget *layer) {
  if (layer) {
    return [panel, rect, layer](double sigma) -> Backdrop {
      const double scale = tokens::blur::backdropScale;
      const double margin = std::ceil(sigma * 2);
      // The layer is usually a sibling below the panel, so map through the window they share.
      const QPoint offset =
          panel->mapTo(panel->window(), QPoint(0, 0)) - layer->mapTo(layer->window(), QPoint(0, 0));
      const QRectF inLayer = rect.translated(offset);
      const QRect area =
          inLayer.adjusted(-margin, -margin, margin, margin).toAlignedRect() & layer->rect();
      if (area.isEmpty()) return {};
      QImage image((QSizeF(area.size()) * scale).toSize().expandedTo(QSize(1, 1)),
                   QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::transparent);
      {
        QPainter p(&image);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(scale, scale);
        layer->render(&p, QPoint(), QRegion(area));
      }
      blurImage(image, sigma * scale);
      return {image, QRectF((inLayer.topLeft() - area.topLeft()) * scale, inLayer.size() * scale)};
    };
  }
  AmbientBackground *ambient = AmbientBackground::behind(panel);
  if (!ambient) return {};
  return [ambient, panel, rect](double sigma) { return ambient->backdropFor(panel, rect, sigma); };
}
