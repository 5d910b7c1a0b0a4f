/*
 * Sizes and paints a pill with a label and an arrow beside it. The width comes from the label in
 * the theme's font, and painting measures the same text again to centre label and icon as one
 * group. Taps, the pressed scale and the focus ring are set up through Pressable, so this code
 * only draws.
 */
#include "features/order/send_order_button.h"

#include "design/kit_context.h"

#include <QPainter>

namespace {
constexpr int kHeight = 52;
constexpr double kSendInsetX = 24;
constexpr int kSendFontSize = 16;
constexpr int kSendIcon = 20;
constexpr double kGap = 8;
constexpr double kHighlight = 0.06;
constexpr double kSendShadowOpacity = 0.35;
}  // namespace

SendOrderButton::SendOrderButton(const QString &label, const QString &semanticLabel,
                                 QWidget *parent)
    : Pressable(parent), m_label(label) {
  // Half the height, 26, so the focus outline follows the round ends.
  setFocusRadius(kHeight / 2.0);
  setPressedScale(tokens::scale::button);
  setSemanticLabel(semanticLabel);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A label 40 wide gives 48 + 40 + 8 + 20 = 116. The parts must match those in paintContent(), or
// the content no longer fits its insets.
QSize SendOrderButton::sizeHint() const {
  const QFontMetricsF fm(theme().font(TextRole::labelLarge, kSendFontSize));
  return {int(std::ceil(2 * kSendInsetX + fm.horizontalAdvance(m_label) + kGap + kSendIcon)),
          kHeight};
}

void SendOrderButton::paintContent(QPainter &p, const QRectF &area) {
  const GlassPalette &pal = glass();
  const double radius = area.height() / 2;
  // Accent glow.
  QColor glow = pal.accent;
  // Half of 0.35, so the glow is painted at an alpha of 0.175.
  glow.setAlphaF(float(kSendShadowOpacity / 2));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawRoundedRect(area.adjusted(0, 2, 0, 2), radius, radius);
  // Gradient fill, lighter at the top.
  QLinearGradient fill(area.topLeft(), area.bottomLeft());
  // Each channel moves 6% of its way to white: 0.5 becomes 0.53, and 1 stays 1, so no channel can
  // overflow.
  const QColor top =
      QColor::fromRgbF(float(pal.accent.redF() + (1 - pal.accent.redF()) * kHighlight),
                       float(pal.accent.greenF() + (1 - pal.accent.greenF()) * kHighlight),
                       float(pal.accent.blueF() + (1 - pal.accent.blueF()) * kHighlight));
  fill.setColorAt(0, top);
  fill.setColorAt(1, pal.accent);
  p.setBrush(fill);
  p.drawRoundedRect(area, radius, radius);
  // Label and arrow.
  const QFont font = theme().font(TextRole::labelLarge, kSendFontSize);
  const double textWidth = QFontMetricsF(font).horizontalAdvance(m_label);
  const double contentWidth = textWidth + kGap + kSendIcon;
  // In an area 116 wide with a label of 40, the content is 68 wide and starts at 58 − 34 = 24, the
  // side inset.
  const double x = area.center().x() - contentWidth / 2;
  p.setFont(font);
  p.setPen(pal.onAccent);
  // The spare pixel leaves room for rounding of a fractional text width; the icon's place is still
  // worked out from the exact width.
  p.drawText(QRectF(x, area.top(), textWidth + 1, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
             m_label);
  kit().icons().paint(p, QRectF(x + textWidth + kGap, area.top(), kSendIcon, area.height()),
                      QStringLiteral("arrow_upward_rounded"), kSendIcon, pal.onAccent);
}
