#pragma once

#include <QCache>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>

class QPainter;

// Material icons from the built-in resource. Each shape is rendered once per name, size and
// pixel ratio; its tinted copies live in a small cache of the most recently drawn, because
// colours animate (a tab switch draws every step of a fade) and each step is another colour.
// Names carry their style: "add_rounded", "emoji_emotions_outlined", "block" (filled).
class GlassIcons {
 public:
  // Tinted copies kept at most; a miss costs a fill of the kept shape, not a new render.
  static constexpr int kTintedKept = 64;

  QPixmap pixmap(const QString &name, int size, const QColor &colour, qreal devicePixelRatio);
  // Draws the icon centred in `box`, at `size` logical pixels.
  void paint(QPainter &painter, const QRectF &box, const QString &name, int size,
             const QColor &colour);

  static bool exists(const QString &name);
  // Arrows that point along the reading direction (forward, back): drawn mirrored in
  // right-to-left, as the reading runs the other way.
  static bool pointsAlongReading(const QString &name);
  int tintedCount() const { return int(m_tinted.size()); }

 private:
  const QImage &shape(const QString &name, int size, qreal devicePixelRatio);

  QHash<QString, QImage> m_shapes;
  QCache<QString, QPixmap> m_tinted{kTintedKept};
};
