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

// The kept layers of one panel's look: its shadows in one image and where that lies, its face
// (fill, sheen, hairline), its shape's mask and the rows where the mask covers every pixel.
struct PanelLayers {
  QImage shadows;
  QPointF shadowsAt;
  QImage face;
  QImage mask;
  int wholeFrom = 0;
  int wholeTo = 0;
};

// What a panel's kept layers depend on; cheaper to form on every paint than a name.
struct PanelLook {
  QSize size;
  double radius = 0;
  QRgb fill = 0;
  QRgb sheenTop = 0;
  QRgb borderTop = 0;
  QRgb borderBottom = 0;
  QRgb shadow = 0;
  int shadows = 0;  // 0 none, 1 the small one, 2 the large and the small one.
  bool solid = false;
  bool operator==(const PanelLook &) const = default;
};
size_t qHash(const PanelLook &look, size_t seed = 0);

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
  // The same from its corners and a stretched middle whatever its size, so only a small image
  // is kept: for a panel far larger than the part of it painted.
  void paintSliced(QPainter &painter, const QRectF &rect, double radius, const ShadowSpec &spec);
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
  // The layers of a panel's look, made once by `make`.
  template <typename Make>
  PanelLayers panel(const PanelLook &look, Make make) {
    auto it = m_panels.constFind(look);
    if (it != m_panels.constEnd()) return *it;
    PanelLayers made = make();
    if (m_panels.size() >= kLimit) m_panels.clear();
    m_panels.insert(look, made);
    return made;
  }
  int size() const { return static_cast<int>(m_cache.size()); }
  // How many shadows were blurred, for tests and the benchmark.
  int renders() const { return m_renders; }

 private:
  // `fillMiddle`: the middle, one colour all over, is filled rather than stretched from its
  // pixel, which costs a filtered read per pixel painted.
  void paintStretched(QPainter &painter, const QRectF &rect, double radius, const ShadowSpec &spec,
                      qreal dpr, bool fillMiddle = false);

  static constexpr int kLimit = 256;
  QHash<QString, QImage> m_cache;
  QHash<QString, QImage> m_layers;
  QHash<PanelLook, PanelLayers> m_panels;
  int m_renders = 0;
};

// Room a widget keeps around its panel so the shadow is not cut: the shadow's visible extent
// on each side (1.5 sigma, where its tail has faded to a few percent of its alpha).
QMarginsF shadowRoom(const ShadowSpec &spec);
