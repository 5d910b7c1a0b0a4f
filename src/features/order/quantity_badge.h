#pragma once

#include "design/kit_animation.h"
#include "design/kit_widget.h"

// The count of a product in the cart, on the tile's corner; it grows in with an overshoot when
// the first one is added and shrinks away when the line goes. Touches pass through it.
class QuantityBadge : public KitWidget {
  Q_OBJECT
 public:
  explicit QuantityBadge(qint64 quantity, QWidget *parent = nullptr);

  qint64 quantity() const { return m_quantity; }
  void setQuantity(qint64 quantity);
  // 1 while the product is in the cart, 0 when not; animated.
  double scale() const { return m_scale.value(); }
  double targetScale() const { return m_scale.target(); }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  qint64 m_quantity;
  qint64 m_shown;  // The number painted while the badge shrinks away.
  KitAnimation m_scale;
};
