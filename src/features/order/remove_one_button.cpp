#include "features/order/remove_one_button.h"

#include "design/glass_painter.h"
#include "design/kit_context.h"

#include <QPainter>

namespace {
constexpr double kButton = 30;
constexpr double kBlur = 12;
constexpr int kIcon = 18;
constexpr double kTargetRadius = 22;
}  // namespace

RemoveOneButton::RemoveOneButton(const QString &label, QWidget *parent) : Pressable(parent) {
  setFixedSize(44, 44);
  setFocusRadius(kTargetRadius);
  setSemanticLabel(label);
  setToolTip(label);
}

void RemoveOneButton::paintContent(QPainter &p, const QRectF &area) {
  const QRectF button(area.center().x() - kButton / 2, area.center().y() - kButton / 2, kButton,
                      kButton);
  GlassStyle style;
  style.radius = kButton / 2;
  style.blur = kBlur;
  style.strong = true;
  style.shadow = false;
  paintGlass(p, button, style, glass(), glassQualityOf(this), kit().shadows());
  // It lies on the product's picture, of any colour: at solid a ring of the text colour around
  // the opaque disc stands apart from whatever the picture shows there.
  if (glassQualityOf(this) == GlassQuality::solid)
    paintSolidEdge(p, button, button.height() / 2, glass().text);
  kit().icons().paint(p, button, QStringLiteral("remove_rounded"), kIcon, glass().text);
}
