#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QString>

class QPainter;

// Material icons from the built-in resource, rendered once per name, size, colour and pixel
// ratio. Names carry their style: "add_rounded", "emoji_emotions_outlined", "block" (filled).
class GlassIcons {
 public:
  QPixmap pixmap(const QString &name, int size, const QColor &colour, qreal devicePixelRatio);
  // Draws the icon centred in `box`, at `size` logical pixels.
  void paint(QPainter &painter, const QRectF &box, const QString &name, int size,
             const QColor &colour);

  static bool exists(const QString &name);

 private:
  QHash<QString, QPixmap> m_cache;
};
