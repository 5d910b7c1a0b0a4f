#pragma once

#include "design/pressable.h"
#include "models/product.h"

class BranchPriceTag;
class CatalogPicture;
class PillBadge;
class ProductImageCache;
class QLabel;
class ToggleSwitch;
class Translations;

// A product row of the menu: picture, name, description, the hidden and sold-out badges and
// the allergens, the branch's price and the branch's availability switch. Without a branch
// the price is display only and the switch is disabled.
class MenuProductTile : public Pressable {
  Q_OBJECT
 public:
  MenuProductTile(const Product &product, bool branchActions, const Translations &translations,
                  ProductImageCache *images, QWidget *parent = nullptr);

  const Product &product() const { return m_product; }
  ToggleSwitch *availabilitySwitch() const { return m_switch; }
  BranchPriceTag *priceTag() const { return m_price; }
  PillBadge *hiddenBadge() const { return m_hidden; }
  PillBadge *soldOutBadge() const { return m_soldOut; }
  QLabel *allergensLabel() const { return m_allergens; }

 signals:
  void availabilityRequested(bool available);
  void branchPriceRequested();

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void kitChanged() override;

 private:
  void elideDescription();

  Product m_product;
  QString m_description;
  int m_elidedWidth = -1;  // the width the shown description was cut for
  CatalogPicture *m_picture = nullptr;
  QLabel *m_name;
  QLabel *m_descriptionLabel = nullptr;
  PillBadge *m_hidden = nullptr;
  PillBadge *m_soldOut = nullptr;
  QLabel *m_allergens = nullptr;
  BranchPriceTag *m_price;
  ToggleSwitch *m_switch;
};
