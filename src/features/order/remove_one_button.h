#pragma once

#include "design/pressable.h"

// The minus on a product tile's corner: a 44 × 44 target around a small round glass button.
class RemoveOneButton : public Pressable {
  Q_OBJECT
 public:
  explicit RemoveOneButton(const QString &label, QWidget *parent = nullptr);
  QSize sizeHint() const override { return {44, 44}; }

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
};
