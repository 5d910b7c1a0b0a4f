/*
 * Paints a product's cart count as an accent pill that grows and shrinks around its own centre.
 * setQuantity() keeps the true count, the number on show and the animation target apart, so the
 * pill still has a number to paint while it leaves. sizeHint() and paintEvent() both work from the
 * number on show and the same shadow margin.
 */
#include "features/order/quantity_badge.h"
#include "core/i18n/local_digits.h"

#include <QPainter>

namespace {
constexpr int kMinSide = 28;
constexpr double kInsetX = 8;
constexpr double kBorder = 2;
constexpr int kFontSize = 13;
constexpr int kGrowMs = 220;
constexpr double kShadowOpacity = 0.35;
constexpr double kShadowSpread = 3;
}  // namespace

// The scale starts at its final value, so a tile built with a product already in the cart shows
// its badge without growing in.
QuantityBadge::QuantityBadge(qint64 quantity, QWidget *parent)
    : KitWidget(parent),
      m_quantity(quantity),
      m_shown(quantity),
      m_scale(this, quantity >= 1 ? 1 : 0) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QuantityBadge::setQuantity(qint64 quantity) {
  if (quantity == m_quantity) return;
  m_quantity = quantity;
  // Zero is not copied: going from 3 to 0 leaves 3 on show while the scale runs down.
  if (quantity > 0) m_shown = quantity;
  // The curve's 1.275 control value carries the scale past its target before it settles, which
  // gives the overshoot.
  m_scale.animateTo(quantity >= 1 ? 1 : 0, kGrowMs, cubicCurve(0.175, 0.885, 0.32, 1.275));
  updateGeometry();
  update();
}

QSize QuantityBadge::sizeHint() const {
  const QFontMetricsF fm(theme().font(TextRole::labelLarge, kFontSize));
  // A short number keeps the 28 px minimum, so the pill is a circle; text 20 wide gives 20 + 16 =
  // 36, plus 3 on either side for the shadow.
  const double width = std::max<double>(
      kMinSide, fm.horizontalAdvance(localNumber(m_shown, kit().moneyLocaleTag())) + 2 * kInsetX);
  return {int(std::ceil(width + 2 * kShadowSpread)), kMinSide + int(2 * kShadowSpread)};
}

void QuantityBadge::paintEvent(QPaintEvent *) {
  const double s = m_scale.value();
  if (s <= 0) return;
  QPainter p(this);
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  const GlassPalette &pal = glass();
  const QRectF badge =
      QRectF(rect()).adjusted(kShadowSpread, kShadowSpread, -kShadowSpread, -kShadowSpread);
  // Moving the origin to the centre and back makes the scale work around the middle, not the
  // top-left corner.
  p.translate(badge.center());
  p.scale(s, s);
  p.translate(-badge.center());
  const double radius = badge.height() / 2;
  // Soft accent shadow.
  QColor glow = pal.accent;
  glow.setAlphaF(float(kShadowOpacity / 2));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawRoundedRect(
      badge.adjusted(-kShadowSpread, -kShadowSpread + 1, kShadowSpread, kShadowSpread + 1),
      radius + kShadowSpread, radius + kShadowSpread);
  // Accent fill with its border.
  p.setBrush(pal.accent);
  p.setPen(QPen(pal.background, kBorder));
  p.drawRoundedRect(badge.adjusted(kBorder / 2, kBorder / 2, -kBorder / 2, -kBorder / 2), radius,
                    radius);
  // Count.
  p.setFont(theme().font(TextRole::labelLarge, kFontSize));
  p.setPen(pal.onAccent);
  p.drawText(badge, Qt::AlignCenter, localNumber(m_shown, kit().moneyLocaleTag()));
}
