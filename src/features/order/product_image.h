#pragma once

#include "design/glass_painter.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

class ProductImageCache;
class QPainter;
class QWidget;
struct AppTheme;

// The picture of a product tile, or, without one, a warm gradient chosen by the name with
// the name's first letter; grey and faded when the product is sold out.
class ProductImage {
 public:
  ProductImage(QString name, std::optional<QString> imageUrl, bool soldOut);

  // The placeholder's base colour: one of four pairs picked by the name, light or dark.
  static QColor baseColour(const QString &name, bool dark);
  // The first character of the name in upper case; empty for an empty name.
  static QString initial(const QString &name);

  // `cache` fetches the picture; without one only the placeholder shows. The placeholder
  // comes from a kept image where it can (the same look), or is always painted shape by shape.
  void paint(QPainter &painter, const QRectF &area, const QWidget *owner, ProductImageCache *cache,
             GlassPaint how = GlassPaint::layered) const;

 private:
  void paintPlaceholder(QPainter &painter, const QRectF &area, const QWidget *owner) const;

  QString m_name;
  std::optional<QString> m_imageUrl;
  bool m_soldOut;
};
