#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QRectF>

class QPainter;

// One soft shadow of a rounded rectangle, as a CSS-style box shadow describes it.
struct ShadowSpec {
  QColor colour;
  QPointF offset;
  double blurRadius = 0;
  double spread = 0;
};

// A blurred shadow and where its top-left lies, relative to the shape it belongs to.
struct ShadowImage {
  QImage image;
  QPointF origin;
};

// The shadow of a rounded rectangle of `size` painted whole and blurred (with its margins of
// three sigmas), at `dpr`; the cache widens large ones from a small one to the same pixels.
QImage wholeShadow(const QSizeF &size, double radius, const ShadowSpec &spec, qreal dpr);

// Beyond this side a panel (a long list) takes a stretched shadow and is not kept as images:
// blurring and keeping its whole area anew for each height it passes through would cost a
// frame or more every time.
inline constexpr double kStretchedShadowFrom = 1024;

// Blurred shadow images kept by shape, so a panel pays for its blur once per size, and the
// other painted layers of panels (their face, their shape's mask) kept the same way.
class ShadowCache {
 public:
  // Paints the shadow of the rounded rectangle `rect` (radius clamped to a pill).
  void paint(QPainter &painter, const QRectF &rect, double radius, const ShadowSpec &spec);
  // The shadow of a rounded rectangle of `size`, at `dpr` device pixels per pixel.
  ShadowImage shadowFor(const QSizeF &size, double radius, const ShadowSpec &spec, qreal dpr);
  // A layer painted once by `make` and kept under `key`.
  template <typename Make>
  QImage layer(const QString &key, Make make) {
    QImage image = m_layers.value(key);
    if (image.isNull()) {
      image = make();
      if (m_layers.size() >= kLimit) m_layers.clear();
      m_layers.insert(key, image);
    }
    return image;
  }
  int size() const { return static_cast<int>(m_cache.size()); }
  // How many shadows were blurred, for tests and the benchmark.
  int renders() const { return m_renders; }

 private:
  void paintStretched(QPainter &painter, const QRectF &rect, double radius, const ShadowSpec &spec,
                      qreal dpr);

  static constexpr int kLimit = 256;
  QHash<QString, QImage> m_cache;
  QHash<QString, QImage> m_layers;
  int m_renders = 0;
};

// Room a widget keeps around its panel so the shadow is not cut: the shadow's visible extent
// on each side (1.5 sigma, where its tail has faded to a few percent of its alpha).
QMarginsF shadowRoom(const ShadowSpec &spec);
