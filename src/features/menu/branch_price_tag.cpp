/*
 * Measures and paints the price column of a product row. The texts are formatted and shaped on
 * first use, kept in m_shaped, and shared by the size hint, the text accessors and the painting
 * until kitChanged() drops them. hasOverride() decides in each place whether the base price forms
 * a second line, so the measured height and the painted lines agree.
 */
#include "features/menu/branch_price_tag.h"

#include "core/i18n/translations.h"
#include "design/app_theme.h"
#include "design/design_tokens.h"
#include "design/line_metrics.h"
#include "design/money_text.h"

#include <QPainter>
#include <QtMath>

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
  // The optional is tested before it is read. With a base price of 500, an override of 450 counts,
  // while one of 500 or none at all does not.
  return product.priceOverride() && *product.priceOverride() != product.price();
}

const BranchPriceTag::Shaped &BranchPriceTag::shaped() const {
  if (m_shaped) return *m_shaped;
  Shaped out;
  // Without an effective price the base price is shown, so the first line has a price in either
  // case.
  out.price = formatMoney(this, m_product.effectivePrice().value_or(m_product.price()));
  out.priceRun = shapedLine(out.price, theme().font(TextRole::titleMedium));
  if (hasOverride(m_product)) {
    out.base = formatMoney(this, m_product.price());
    QFont struck = theme().font(TextRole::bodySmall);
    struck.setStrikeOut(true);
    out.baseRun = shapedLine(out.base, struck);
  }
  m_shaped = out;
  return *m_shaped;
}

QString BranchPriceTag::priceText() const {
  return shaped().price;
}

QString BranchPriceTag::basePriceText() const {
  return shaped().base;
}

QSize BranchPriceTag::sizeHint() const {
  const QFontMetrics price(theme().font(TextRole::titleMedium));
  const QFontMetrics base(theme().font(TextRole::bodySmall));
  int width = qCeil(shaped().priceRun.size().width());
  int height = price.height();
  if (hasOverride(m_product)) {
    width = std::max(width, qCeil(shaped().baseRun.size().width()));
    height += base.height();
  }
  // The minimum applies to each side on its own: a text 30 px wide still gets 48, one 70 px wide
  // gets 74.
  return {std::max(kPriceTagMinSide, width + 4), std::max(kPriceTagMinSide, height)};
}

void BranchPriceTag::kitChanged() {
  m_shaped.reset();  // the money format or the fonts may have changed
  Pressable::kitChanged();
}

void BranchPriceTag::paintContent(QPainter &p, const QRectF &area) {
  const Shaped &texts = shaped();
  const bool own = hasOverride(m_product);
  const QFont priceFont = theme().font(TextRole::titleMedium);
  QFont baseFont = theme().font(TextRole::bodySmall);
  baseFont.setStrikeOut(true);
  const double priceHeight = QFontMetricsF(priceFont).height();
  const double baseHeight = own ? QFontMetricsF(baseFont).height() : 0;
  // Centres the block of one or two lines. Heights of 24 and 16 around a centre of 40 start at 20,
  // and the base price then starts at 44.
  double y = area.center().y() - (priceHeight + baseHeight) / 2;
  // Each line ends at the trailing edge.
  const bool rtl = isRightToLeft();
  // Uses y and the painter's current font and pen, so these must be set before each call. The font
  // also decides about the strike: the price font has none and returns early.
  const auto draw = [&](const QStaticText &run, double lineHeight) {
    const QSizeF size = run.size();
    const double x = rtl ? area.left() : area.right() - size.width();
    const QPointF at(x, y + (lineHeight - size.height()) / 2);
    p.drawStaticText(at, run);
    if (!p.font().strikeOut()) return;
    // Shaped text is drawn without its decorations: the strike goes over it here.
    const QFontMetricsF metrics(p.font());
    // Font metrics count the strike position upwards from the baseline, which lies one ascent
    // below the top of the text.
    const double strikeY = at.y() + metrics.ascent() - metrics.strikeOutPos();
    p.save();
    QPen pen(p.pen());
    pen.setWidthF(metrics.lineWidth());
    p.setPen(pen);
    p.drawLine(QPointF(at.x(), strikeY), QPointF(at.x() + size.width(), strikeY));
    p.restore();
  };
  p.setFont(priceFont);
  p.setPen(own ? glass().accentText : glass().text);
  draw(texts.priceRun, priceHeight);
  if (!own) return;
  y += priceHeight;
  p.setFont(baseFont);
  p.setPen(glass().textSecondary);
  draw(texts.baseRun, baseHeight);
}
