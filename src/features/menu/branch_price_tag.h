#pragma once

#include "design/pressable.h"
#include "models/product.h"

#include <QStaticText>

#include <optional>

class Translations;

// The price column of a product row: the branch's price (in the accent colour when the branch
// has its own), the base price struck through under it; pressable when it opens the branch's
// price.
class BranchPriceTag : public Pressable {
  Q_OBJECT
 public:
  BranchPriceTag(const Product &product, bool pressable, const Translations &translations,
                 QWidget *parent = nullptr);

  // An override equal to the base price counts as none.
  static bool hasOverride(const Product &product);
  QString priceText() const;
  QString basePriceText() const;  // empty without an override

  QSize sizeHint() const override;

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
  void kitChanged() override;

 private:
  // The texts formatted and shaped once per look: a list paints hundreds of tags per frame.
  struct Shaped {
    QString price;
    QString base;
    QStaticText priceRun;
    QStaticText baseRun;
  };
  const Shaped &shaped() const;

  Product m_product;
  mutable std::optional<Shaped> m_shaped;
};
