#pragma once

#include "design/pressable.h"
#include "design/shaped_line.h"
#include "features/order/product_image.h"

#include <QList>

#include <optional>

class ProductImageCache;
class QuantityBadge;
class RemoveOneButton;

// A product of the order grid: its picture, name and price (or "sold out"), the count in
// the cart on the corner and, while there is one, a minus to take one away. Tapping adds
// one, a long press opens the line's note; a sold-out tile reacts to neither.
class ProductTile : public Pressable {
  Q_OBJECT
 public:
  struct Fields {
    QString name;
    qint64 price = 0;
    QString removeLabel;
    qint64 quantity = 0;
    bool soldOut = false;
    std::optional<QString> imageUrl;
    QString soldOutLabel;
  };

  explicit ProductTile(Fields fields, ProductImageCache *images = nullptr,
                       QWidget *parent = nullptr);

  const Fields &fields() const { return m_fields; }
  void setQuantity(qint64 quantity);
  void setSoldOut(bool soldOut);

  QuantityBadge *badge() const { return m_badge; }
  RemoveOneButton *removeButton() const { return m_remove; }
  // Name lines for a tile width: 3 from 140 px, else 2.
  static int nameLinesFor(double tileWidth);
  // Whether the name needed the smaller font to fit its lines.
  bool nameShrunk() const;
  // Room around the panel for the shadow and the badge; the grid lets it reach into the gaps.
  static QMarginsF overflow();

 signals:
  void removeOne();

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
  QRectF pressArea() const override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void kitChanged() override;

 private:
  // The name's lines and the price line, worked out and shaped once for a width and kept
  // until the product or the kit change: a scroll repaints every tile per frame.
  struct Texts {
    double width = -1;
    double nameLine = 0;
    double priceLine = 0;
    double lineHeight = 0;
    QList<ShapedLine> name;
    ShapedLine price;
    QColor pricePen;
  };
  void sync();
  QFont nameFont(double width, bool *shrunk = nullptr) const;
  const Texts &textsFor(double width);

  Fields m_fields;
  std::optional<Texts> m_texts;
  ProductImageCache *m_images;
  QuantityBadge *m_badge;
  RemoveOneButton *m_remove;
};

// The height of a tile of width `x`: the picture (x − 20) × 0.78, the name's lines, the price.
double productTileHeight(const QWidget *context, double x);
