#pragma once

#include "design/byte_lru.h"
#include "design/column_slices.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QPainter>
#include <QRectF>

#include <functional>
#include <future>
#include <memory>
#include <optional>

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

// A panel's kept layers as they are held: each cut to the columns of its ends where its
// middle repeats (a tall or wide panel), and painted from those pieces.
struct PanelPieces {
  ColumnSlices shadows;
  QPointF shadowsAt;
  ColumnSlices face;
  ColumnSlices mask;
  int wholeFrom = 0;
  int wholeTo = 0;
};
PanelPieces slicePanel(const PanelLayers &layers);
// `pieces` of a panel painted `extra` pixels narrower than it is, grown to its width: each
// layer's repeated middle run takes the difference. None when a layer has no run to grow.
std::optional<PanelPieces> widenPanel(PanelPieces pieces, int extra);

// What kept images take of memory.
struct ImageBytes {
  qsizetype operator()(const QImage &image) const { return image.sizeInBytes(); }
  qsizetype operator()(const PanelPieces &pieces) const {
    return pieces.shadows.bytes() + pieces.face.bytes() + pieces.mask.bytes();
  }
};

// Blurred shadow images kept by shape, so a panel pays for its blur once per size, and the
// other painted layers of panels (their face, their shape's mask) kept the same way. Each kind
// is held up to a number of bytes, the least recently used going first: what the pages in view
// paint stays, the sizes of pages left long ago (a window being resized) go.
class ShadowCache {
 public:
  // What each kind may hold (bytes).
  static constexpr qsizetype kShadowBytes = 8 << 20;
  static constexpr qsizetype kLayerBytes = 4 << 20;
  static constexpr qsizetype kPanelBytes = 12 << 20;
  // The stretched sides of long panels' shadows, a tile each.
  static constexpr qsizetype kTileBytes = 1 << 20;

  // Paints the shadow of the rounded rectangle `rect` (radius clamped to a pill).
  void paint(QPainter &painter, const QRectF &rect, double radius, const ShadowSpec &spec);
  // The same from its corners and a stretched middle whatever its size, so only a small image
  // is kept: for a panel far larger than the part of it painted.
  void paintSliced(QPainter &painter, const QRectF &rect, double radius, const ShadowSpec &spec);
  // The shadow of a rounded rectangle of `size`, at `dpr` device pixels per pixel; kept unless
  // `keep` is false (a panel that keeps its shadows in a layer of its own).
  ShadowImage shadowFor(const QSizeF &size, double radius, const ShadowSpec &spec, qreal dpr,
                        bool keep = true);
  // A layer painted once by `make` and kept under `key`.
  template <typename Make>
  QImage layer(const QString &key, Make make) {
    if (const QImage *kept = m_layers.find(key)) return *kept;
    QImage image = make();
    m_layers.insert(key, image);
    return image;
  }
  // The layers of a panel's look, made once by `make` in pieces and kept.
  template <typename Make>
  PanelPieces panel(const PanelLook &look, Make make) {
    if (const PanelPieces *kept = m_panels.find(look)) return *kept;
    std::optional<PanelPieces> prepared = takePrepared(look);
    PanelPieces pieces = prepared ? std::move(*prepared) : make();
    m_panels.insert(look, pieces);
    return pieces;
  }
  // The first panel a client shows (its window's, at start) has its layers made on a worker
  // thread by `make`, given a cache of its own, while the window lays itself out; `panel` then
  // takes them, waiting for what is left. Later panels are made as they are painted.
  void preparePanel(const PanelLook &look, std::function<PanelPieces(ShadowCache &)> make);
  // Whether a panel may still be prepared: none has been yet.
  bool preparesPanels() const { return !m_preparedOnce; }
  // Has the shadow `shadowFor` would make for these arguments blurred on a worker thread, for
  // a control sized before the window's first frame; `shadowFor` then takes it, waiting for
  // what is left. Once a shadow has been asked for, shadows are made as they are painted.
  void prepareShadow(const QSizeF &size, double radius, const ShadowSpec &spec, qreal dpr);
  bool preparesShadows() const { return !m_shadowAsked; }
  int size() const { return m_cache.size(); }
  // The bytes every kind holds together.
  qsizetype bytes() const {
    return m_cache.bytes() + m_layers.bytes() + m_panels.bytes() + m_tiles.bytes();
  }
  // How many shadows were blurred, for tests and the benchmark.
  int renders() const { return m_renders; }

 private:
  // `fillMiddle`: the middle, one colour all over, is filled rather than stretched from its
  // pixel, which costs a filtered read per pixel painted.
  void paintStretched(QPainter &painter, const QRectF &rect, double radius, const ShadowSpec &spec,
                      qreal dpr, bool fillMiddle = false);
  // `source` of `image` stretched along one side, as a tile of a few rows (or columns).
  QImage stretchedTile(const QImage &image, const QRectF &source, bool alongY,
                       QPainter::RenderHints hints);

  std::optional<PanelPieces> takePrepared(const PanelLook &look);
  ShadowImage makeShadow(const QSizeF &size, double radius, const ShadowSpec &spec, qreal dpr,
                         bool keep);

  ByteLru<QString, QImage, ImageBytes> m_cache{kShadowBytes};
  ByteLru<QString, QImage, ImageBytes> m_layers{kLayerBytes};
  ByteLru<PanelLook, PanelPieces, ImageBytes> m_panels{kPanelBytes};
  ByteLru<QString, QImage, ImageBytes> m_tiles{kTileBytes};
  int m_renders = 0;
  PanelLook m_preparedLook;
  std::shared_ptr<std::future<PanelPieces>> m_prepared;
  bool m_preparedOnce = false;
  QHash<QString, std::shared_future<QImage>> m_preparedShadows;
  bool m_shadowAsked = false;
};

// Room a widget keeps around its panel so the shadow is not cut: the shadow's visible extent
// on each side (1.5 sigma, where its tail has faded to a few percent of its alpha).
QMarginsF shadowRoom(const ShadowSpec &spec);
