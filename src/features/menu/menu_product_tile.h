#pragma once

#include "design/pressable.h"
#include "models/product.h"

#include <QStaticText>

#include <optional>
#include <vector>

class BranchPriceTag;
class CatalogPicture;
class ProductImageCache;
class ToggleSwitch;
class Translations;

// A product row of the menu: picture, name, description, the hidden and sold-out badges and
// the allergens, the branch's price and the branch's availability switch. Without a branch
// the price is display only and the switch is disabled. The row paints its texts and badges
// itself and places its few child controls in one pass: hundreds of rows stay cheap to build,
// lay out and paint.
class MenuProductTile : public Pressable {
  Q_OBJECT
 public:
  MenuProductTile(const Product &product, bool branchActions, const Translations &translations,
                  ProductImageCache *images, QWidget *parent = nullptr);
  ~MenuProductTile() override;

  const Product &product() const { return m_product; }
  ToggleSwitch *availabilitySwitch() const { return m_switch; }
  BranchPriceTag *priceTag() const { return m_price; }
  bool showsHiddenBadge() const { return !m_product.isActive(); }
  bool showsSoldOutBadge() const { return m_product.isAvailable() == false; }
  QString allergensText() const { return m_allergens; }
  // The description as shown at the current width: at most two lines, ellipsised.
  QStringList descriptionLines() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void availabilityRequested(bool available);
  void branchPriceRequested();

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;
  void kitChanged() override;

 private:
  // The sizes the row is made of, in the current look; measured once.
  struct Measures {
    int nameHeight = 0;
    int smallHeight = 0;
    int smallSpacing = 0;
    int descriptionAdvance = 0;
    int allergensAdvance = 0;
    QSize hiddenPill, soldOutPill, price, toggle;
  };
  enum class Piece { name, description, hidden, soldOut, allergens };
  struct Box {
    Piece piece;
    QRectF rect;  // from the reading start, in the row
  };
  // Where everything goes at one width: plain arithmetic over the measures, no shaping.
  struct Geometry {
    int height = 0;
    QRect picture, price, toggle;
    std::vector<Box> boxes;  // a description box per line
  };
  // The texts as drawn at one width, shaped once.
  struct Shaped {
    int width = -1;
    Geometry geometry;
    std::vector<QStaticText> runs;  // one per box, empty for a pill
    QStringList description;
  };
  const Measures &measures() const;
  Geometry geometryFor(int width) const;
  const Shaped &shapedFor(int width) const;
  void placeChildren();
  void forget();

  Product m_product;
  QString m_description;
  QString m_allergens;
  QString m_hiddenText;
  QString m_soldOutText;
  CatalogPicture *m_picture = nullptr;
  BranchPriceTag *m_price;
  ToggleSwitch *m_switch;
  mutable std::optional<Measures> m_measures;
  mutable std::optional<std::pair<int, int>> m_lastHeight;  // width, height
  mutable Shaped m_shaped;
};
