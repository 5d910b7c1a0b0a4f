#pragma once

#include "design/glass_button.h"

// The text button that shows or hides an entry's raw values: no inset and no room for a glow,
// so it is 48 high and its label starts where the rows above it do.
class RawToggleButton : public GlassButton {
  Q_OBJECT
 public:
  explicit RawToggleButton(const QString &label, QWidget *parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintContent(QPainter &painter, const QRectF &area) override;
  QRectF pressArea() const override { return QRectF(rect()); }
};
