#pragma once

#include "design/design_tokens.h"
#include "design/glass_quality.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>

#include <functional>
#include <optional>

class QPainter;
class ShadowCache;
struct PanelPieces;
struct ShadowSpec;
struct GlassPalette;

// How one glass panel looks.
struct GlassStyle {
  double radius = tokens::radius::card;  // Fill, outline, clip and shadows.
  QMarginsF padding;                     // Inner space around the content.
  double blur = tokens::blur::panel;     // Backdrop sigma at full quality.
  bool frosted = false;                  // Blur what lies behind.
  bool strong = false;                   // Denser fill at full quality.
  std::optional<QColor> tint;            // Laid over the fill.
  double tintOpacity = tokens::opacity::tint;
  bool shadow = true;
  // The panel spans its widget's width, its shadow kept to the top and bottom: a page's panels
  // line up with the page's column and its text.
  bool flushSides = false;
  // A control laid on a panel (field, segmented track): at solid it takes the page background,
  // so it stays apart from the opaque panel it lies on; on the page it keeps the solid surface.
  bool onPanel = false;
};

// What lies behind a panel, already blurred: `image` and the part of it under the panel.
struct Backdrop {
  QImage image;
  QRectF source;
  bool opaque = false;  // Every pixel of `image` is opaque.
};
// Hands out the backdrop behind a panel for a sigma; an empty image when there is none. It is
// asked before the panel paints anything, with the painter that will paint it, so a source
// may read back what was painted beneath the panel in this frame.
using BackdropSource = std::function<Backdrop(double sigma, QPainter &painter)>;

// The fill a panel shows at a level, tint included.
QColor glassFillFor(const GlassPalette &palette, const GlassStyle &style, GlassQuality quality);

// How a panel is painted: from kept layers wherever it lands on whole pixels (the same look),
// or always shape by shape.
enum class GlassPaint { layered, direct };

// Paints a whole panel into `rect`: shadows, blurred backdrop, fill with sheen, outline.
void paintGlass(QPainter &painter, const QRectF &rect, const GlassStyle &style,
                const GlassPalette &palette, GlassQuality quality, ShadowCache &shadows,
                const BackdropSource &backdrop = {}, GlassPaint how = GlassPaint::layered);

// The kept layers of a panel of `size` (shadows, face and mask) in pieces. A panel wider than
// its corners and shadows need is painted narrower and its middle runs grown, the same pixels;
// `narrowed` false paints it at its own width.
PanelPieces panelPieces(const QSize &size, double radius, const GlassStyle &style,
                        const GlassPalette &palette, GlassQuality quality, ShadowCache &shadows,
                        bool narrowed = true);
// Starts making on a worker thread the kept layers `paintGlass` paints `rect` from on a device
// of `dpr`, for the first panel of `shadows`' client (see `ShadowCache::preparePanel`).
void prepareGlass(const QRectF &rect, const GlassStyle &style, const GlassPalette &p,
                  GlassQuality quality, ShadowCache &shadows, qreal dpr);
// The panel `rect` painted from its kept layers over `behind` (none when its image is null):
// what `paintGlass` does where the panel lands on whole pixels.
void paintPanelLayers(QPainter &painter, const QRectF &rect, double radius,
                      const PanelPieces &layers, const Backdrop &behind);
// Fills the rounded rectangle `rect` with `colour`, anti-aliased: from a kept image where it
// lands on whole pixels (the same pixels; a fill with many edge spans would otherwise be handed
// to Qt's threads), else directly.
void paintRoundedFill(QPainter &painter, const QRectF &rect, double radius, const QColor &colour,
                      ShadowCache &shadows, GlassPaint how = GlassPaint::layered);

// The shadows a panel of `style` casts at `quality`, largest first.
QList<ShadowSpec> glassShadows(const GlassStyle &style, const GlassPalette &palette,
                               GlassQuality quality);

// Paints the part of the panel `rect` that falls in `visible`, for a panel far taller than
// the view that shows it (a day of a long list): only the rows in view are painted, a band at
// a time, its shadows from their corners and a stretched middle. A panel without backdrop.
void paintGlassBand(QPainter &painter, const QRectF &rect, const QRect &visible,
                    const GlassStyle &style, const GlassPalette &palette, GlassQuality quality,
                    ShadowCache &shadows);
// The edge that sets a control apart where fills are flat (solid quality): a line of the solid
// outline's width in `colour`, just inside the rounded rectangle `rect`.
void paintSolidEdge(QPainter &painter, const QRectF &rect, double radius, const QColor &colour);
