#include "features/activity/raw_toggle_button.h"

#include "design/design_tokens.h"
#include "design/tabular_text.h"

RawToggleButton::RawToggleButton(const QString &label, QWidget *parent)
    : GlassButton(label, GlassButtonVariant::ghost, parent) {
  setFixedHeight(tokens::size::button);
}

QSize RawToggleButton::sizeHint() const {
  const QFont font = theme().font(TextRole::labelLarge, tokens::size::buttonFont);
  return QSize(textWidth(font, label()), tokens::size::button);
}

void RawToggleButton::paintContent(QPainter &painter, const QRectF &area) {
  // The kit's button draws its label inside its inset; a ghost paints nothing there.
  const double inset = tokens::size::buttonInset;
  GlassButton::paintContent(painter, area.adjusted(-inset, 0, inset, 0));
}
