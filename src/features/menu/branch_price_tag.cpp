#include "features/menu/branch_price_tag.h"

#include "core/i18n/translations.h"
#include "design/app_theme.h"
#include "design/design_tokens.h"
#include "design/money_text.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int kPriceTagMinSide = 48;
}  // namespace

BranchPriceTag::BranchPriceTag(const Product &product, bool pressable, const Translations &tr,
                               QWidget *parent)
    : Pressable(parent), m_product(product) {
  setTapEnabled(pressable);
  setPressedScale(tokens::scale::button);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  if (pressable) {
    setSemanticLabel(hasOverride(product) ? tr.text(TextKey(u"menu.branch_price_semantics"),
                                                    {{QStringLiteral("name"), product.name()}})
                                          : tr.text(TextKey(u"menu.branch_price")));
    setToolTip(tr.text(TextKey(u"menu.branch_price")));
  } else {
    setFocusPolicy(Qt::NoFocus);
  }
}

bool BranchPriceTag::hasOverride(const Product &product) {
  return product.priceOverride() && *product.priceOverride() != product.price();
}

QString BranchPriceTag::priceText() const {
  return formatMoney(this, m_product.effectivePrice().value_or(m_product.price()));
}

QString BranchPriceTag::basePriceText() const {
  return hasOverride(m_product) ? formatMoney(this, m_product.price()) : QString();
}

QSize BranchPriceTag::sizeHint() const {
  const QFontMetrics price(theme().font(TextRole::titleMedium));
  const QFontMetrics base(theme().font(TextRole::bodySmall));
  int width = price.horizontalAdvance(priceText());
  int height = price.height();
  if (hasOverride(m_product)) {
    width = std::max(width, base.horizontalAdvance(basePriceText()));
    height += base.height();
  }
  return {std::max(kPriceTagMinSide, width + 4), std::max(kPriceTagMinSide, height)};
}

void BranchPriceTag::paintContent(QPainter &p, const QRectF &area) {
  const bool own = hasOverride(m_product);
  const QFont priceFont = theme().font(TextRole::titleMedium);
  const QFont baseFont = theme().font(TextRole::bodySmall);
  const double priceHeight = QFontMetricsF(priceFont).height();
  const double baseHeight = own ? QFontMetricsF(baseFont).height() : 0;
  double y = area.center().y() - (priceHeight + baseHeight) / 2;
  const Qt::Alignment end = Qt::AlignTrailing | Qt::AlignVCenter;
  p.setFont(priceFont);
  p.setPen(own ? glass().accentText : glass().text);
  p.drawText(QRectF(area.left(), y, area.width(), priceHeight), end, priceText());
  if (!own) return;
  y += priceHeight;
  QFont struck = baseFont;
  struck.setStrikeOut(true);
  p.setFont(struck);
  p.setPen(glass().textSecondary);
  p.drawText(QRectF(area.left(), y, area.width(), baseHeight), end, basePriceText());
}
