#pragma once

#include "design/kit_widget.h"
#include "models/product.h"

#include <optional>

class ProductImageCache;

// The picture of what a review is about: a storefront for the venue, the product's image, or
// a cup for a product without one (or one the menu no longer has).
class ReviewAvatar : public KitWidget {
  Q_OBJECT
 public:
  static constexpr int kSide = 40;

  ReviewAvatar(std::optional<Product> product, bool isVenue, ProductImageCache *images,
               QWidget *parent = nullptr);
  // The icon drawn when no picture is: "storefront_rounded" or "local_cafe_rounded"; empty
  // while the product's picture shows.
  QString shownIcon() const;
  // The product as the menu now names it (or none it lacks).
  void setProduct(std::optional<Product> product);
  QSize sizeHint() const override { return {kSide, kSide}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QImage picture() const;

  std::optional<Product> m_product;
  bool m_isVenue;
  ProductImageCache *m_images;
};
