#pragma once

#include "design/kit_widget.h"

#include <optional>

class ProductImageCache;

// A fixed-size picture with rounded corners, fetched on the plain picture network and decoded
// at the size shown; an empty box while it loads or when it cannot be shown.
class CatalogPicture : public KitWidget {
  Q_OBJECT
 public:
  CatalogPicture(std::optional<QString> url, int side, double radius, ProductImageCache *cache,
                 QWidget *parent = nullptr);

  bool hasPicture() const;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  std::optional<QString> m_url;
  double m_radius;
  ProductImageCache *m_cache;
};
