/*
 * Draws one product as a pressable glass panel with picture, name and price, plus child widgets
 * for the cart quantity and for removing one. Setters change the fields, and sync() carries them
 * to the children, the press handling and the accessible texts. Painting takes shaped text from a
 * cache keyed by width, so a change to other inputs of that text must reset it. The widget is
 * larger than its visible panel by overflow(), and pressArea() gives the panel itself.
 */
#include "features/order/product_tile.h"

#include "core/i18n/translations.h"
#include "design/ambient_background.h"
#include "design/glass_surface.h"
#include "design/kit_context.h"
#include "design/money_text.h"
#include "design/reading_start.h"
#include "features/common/product_image_cache.h"
#include "features/order/quantity_badge.h"
#include "features/order/remove_one_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

namespace {
constexpr double kTileRadius = 24;
constexpr double kTileInset = 10;
constexpr double kTileBlur = 24;
constexpr double kTileTintOpacity = 0.12;
constexpr double kImageRatio = 0.78;
constexpr double kImageGap = 10;
constexpr double kTextInset = 4;
constexpr double kNameGap = 4;
constexpr double kNameLineHeight = 1.2;
constexpr double kShrink = 0.86;
constexpr double kTightSpacing = -0.2;
constexpr double kWideFrom = 140;
constexpr double kBadgeOut = 6;
constexpr QRgb kSoldOut = 0xFFE5484D;

GlassStyle tileStyle(const GlassPalette &palette, qint64 quantity) {
  GlassStyle style;
  style.radius = kTileRadius;
  style.padding = QMarginsF(kTileInset, kTileInset, kTileInset, kTileInset);
  style.blur = kTileBlur;
  style.frosted = true;
  style.shadow = true;
  if (quantity >= 1) {
    style.tint = palette.accent;
    style.tintOpacity = kTileTintOpacity;
  }
  return style;
}

// Rounded up to whole pixels: a 14 px font gives 16.8, so 17.
double lineHeightOf(const QFont &font) {
  return std::ceil(font.pixelSize() * kNameLineHeight);
}

// Lays `text` out in `width` with at most `lines` lines; true when it needed no more.
bool fits(const QString &text, const QFont &font, double width, int lines) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  int count = 0;
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    // One line beyond the limit already proves that the text does not fit, so the rest is not laid
    // out.
    if (++count > lines) break;
  }
  layout.endLayout();
  return count <= lines;
}
}  // namespace

// Takes the width of the whole panel, not of the text. Height, font choice and painting all ask
// here, so they reserve and fill the same number of lines.
int ProductTile::nameLinesFor(double tileWidth) {
  return tileWidth >= kWideFrom ? 3 : 2;
}

double productTileHeight(const QWidget *context, double x) {
  const AppTheme &theme = KitContext::of(context).theme();
  const double nameLine = lineHeightOf(theme.font(TextRole::titleSmall));
  const double priceLine = QFontMetricsF(theme.font(TextRole::labelLarge)).height();
  // Repeats the vertical spacing of paintContent: inset, picture gap, name lines, name gap, price,
  // text inset and inset, with 2 px over that go to the picture. At x = 150 with 17 px name lines
  // and a 16 px price this is 101.4 + 20 + 51 + 4 + 16 + 4 + 10 + 2 = 208.4. Changing one of those
  // constants means changing the literals here.
  return (x - 2 * kTileInset) * kImageRatio + 10 + 10 + ProductTile::nameLinesFor(x) * nameLine +
         4 + priceLine + 4 + 10 + 2;
}

// Depends on no tile's state, so the grid can reserve the room before any tile exists. The top and
// right sides also keep at least kBadgeOut for the badge.
QMarginsF ProductTile::overflow() {
  GlassStyle style;
  style.frosted = true;
  style.shadow = true;
  const QMarginsF room = GlassSurface::shadowRoomFor(style);
  return {room.left(), std::max(room.top(), kBadgeOut), std::max(room.right(), kBadgeOut),
          room.bottom()};
}

ProductTile::ProductTile(Fields fields, ProductImageCache *images, QWidget *parent)
    : Pressable(parent), m_fields(std::move(fields)), m_images(images) {
  setFocusRadius(kTileRadius);
  setPressedScale(tokens::scale::button);
  m_remove = new RemoveOneButton(m_fields.removeLabel, this);
  connect(m_remove, &Pressable::tapped, this, &ProductTile::removeOne);
  m_badge = new QuantityBadge(m_fields.quantity, this);
  if (m_images)
    connect(m_images, &ProductImageCache::loaded, this, [this](const QString &url) {
      // The cache announces every address that arrives, so only a tile showing that address
      // repaints. A tile without an address matches none.
      if (m_fields.imageUrl == url) update();
    });
  // Must come after both children are created, because sync() uses them without a null check.
  sync();
}

// The shaped texts stay valid here: the quantity affects the tint, the badge, the remove button
// and the spoken description, but not the name or price line.
void ProductTile::setQuantity(qint64 quantity) {
  if (quantity == m_fields.quantity) return;
  m_fields.quantity = quantity;
  sync();
  update();
}

void ProductTile::setSoldOut(bool soldOut) {
  if (soldOut == m_fields.soldOut) return;
  m_fields.soldOut = soldOut;
  // The price line switches between the price and the sold-out label, so the shaped texts are
  // dropped before the repaint.
  m_texts.reset();
  sync();
  update();
}

void ProductTile::sync() {
  // A sold-out tile takes neither taps nor long presses, but its remove button depends on the
  // quantity alone, so units already in the cart can still be taken out.
  setTapEnabled(!m_fields.soldOut);
  setLongPressEnabled(!m_fields.soldOut);
  setSemanticLabel(m_fields.soldOut ? m_fields.name + QStringLiteral(", ") + m_fields.soldOutLabel
                                    : m_fields.name);
  // The name is the label; the price and what the cart holds are read after it.
  QString details = formatMoney(this, m_fields.price);
  if (const Translations *t = kit().translations(); t && m_fields.quantity > 0)
    details += QStringLiteral(", ") +
               t->text(TextKey(u"order.tile_in_cart"), {{"n", QString::number(m_fields.quantity)}});
  setAccessibleDescription(details);
  m_remove->setVisible(m_fields.quantity > 0);
  m_badge->setQuantity(m_fields.quantity);
  const QSize badge = m_badge->sizeHint();
  const QRectF panel = pressArea();
  m_badge->setGeometry(int(panel.right() + kBadgeOut - badge.width() + 3),
                       int(panel.top() - kBadgeOut - 3), badge.width(), badge.height());
  m_remove->move(int(panel.left()), int(panel.top()));
  // Keeps the badge above its sibling, the remove button, should the two overlap on a narrow tile.
  m_badge->raise();
}

// Undoes the margins ProductGrid::cellFor added, which leaves the grid cell up to pixel rounding.
QRectF ProductTile::pressArea() const {
  return QRectF(rect()) - overflow();
}

void ProductTile::resizeEvent(QResizeEvent *event) {
  // The badge and remove button are placed from the panel's edges, so a new size has to move them.
  sync();
  Pressable::resizeEvent(event);
}

void ProductTile::mousePressEvent(QMouseEvent *event) {
  // A press in the shadow belongs to the gap, not to this product.
  if (!pressArea().contains(event->position())) return event->ignore();
  Pressable::mousePressEvent(event);
}

// Tries the normal size first and shrinks at most once, without measuring again: 14 px becomes
// 12.04, rounded to 12. `width` is the text width, while the line limit comes from the panel
// width.
QFont ProductTile::nameFont(double width, bool *shrunk) const {
  QFont font = theme().font(TextRole::titleSmall);
  const int lines = nameLinesFor(pressArea().width());
  const bool tooLong = !fits(m_fields.name, font, width, lines);
  if (tooLong) {
    // One step smaller and tighter; the ellipsis still applies.
    font.setPixelSize(std::max(1, int(std::round(font.pixelSize() * kShrink))));
    font.setLetterSpacing(QFont::AbsoluteSpacing, kTightSpacing);
  }
  if (shrunk) *shrunk = tooLong;
  return font;
}

bool ProductTile::nameShrunk() const {
  bool shrunk = false;
  // Uses the same text width as textsFor, so the answer matches what is painted: a 150 px panel
  // leaves 150 - 20 - 8 = 122.
  nameFont(pressArea().width() - 2 * kTileInset - 2 * kTextInset, &shrunk);
  return shrunk;
}

void ProductTile::kitChanged() {
  // Fonts and colours come from the kit, so texts shaped under the old one cannot be reused.
  m_texts.reset();
  Pressable::kitChanged();
}

// Returns a reference into the cache, valid until the texts are reset or shaped for another width.
const ProductTile::Texts &ProductTile::textsFor(double width) {
  if (m_texts && m_texts->width == width) return *m_texts;
  const GlassPalette &pal = glass();
  const AppTheme &th = theme();
  Texts t;
  t.width = width;
  const int lines = nameLinesFor(width);
  // Keeps the unshrunk line height for reserving space; `lineHeight` below belongs to the font
  // actually used.
  t.nameLine = lineHeightOf(th.font(TextRole::titleSmall));
  const QFont priceFont = th.font(TextRole::labelLarge);
  t.priceLine = QFontMetricsF(priceFont).height();
  const double textWidth = width - 2 * kTileInset - 2 * kTextInset;

  // Name, in as many lines as the width allows.
  const QFont font = nameFont(textWidth);
  t.lineHeight = lineHeightOf(font);
  QTextLayout layout(m_fields.name, font);
  layout.beginLayout();
  for (int i = 0; i < lines; ++i) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(textWidth);
    const QString rest = m_fields.name.mid(line.textStart());
    const bool last = i == lines - 1;
    // The last line is given the whole remaining name, not just the part that wrapped into it, so
    // that a cut shows as an ellipsis.
    const QString shown = last ? QFontMetricsF(font).elidedText(rest, Qt::ElideRight, textWidth)
                               : m_fields.name.mid(line.textStart(), line.textLength());
    // Trimming drops the space left at a line break, which could shift a line aligned to the
    // right.
    t.name << ShapedLine(shown.trimmed(), font);
  }
  layout.endLayout();

  // Price, or "sold out".
  if (m_fields.soldOut) {
    const QFont soldOut = th.font(TextRole::labelMedium, 0, QFont::DemiBold);
    t.pricePen = pal.readable(QColor::fromRgba(kSoldOut));
    t.price = ShapedLine(
        QFontMetricsF(soldOut).elidedText(m_fields.soldOutLabel, Qt::ElideRight, textWidth),
        soldOut);
  } else {
    const QString price = formatMoney(this, m_fields.price);
    QFont money = priceFont;
    const double natural = QFontMetricsF(money).horizontalAdvance(price);
    // A long price is shrunk rather than elided, so no digit is lost: 150 px wide in 120 px turns
    // a 15 px font into 12.
    if (natural > textWidth && natural > 0)
      money.setPixelSize(std::max(1, int(money.pixelSize() * textWidth / natural)));
    t.pricePen = pal.textSecondary;
    t.price = ShapedLine(price, money);
  }
  return m_texts.emplace(std::move(t));
}

void ProductTile::paintContent(QPainter &p, const QRectF &area) {
  const GlassPalette &pal = glass();
  const Texts &t = textsFor(area.width());
  // Glass panel, tinted while the product is in the cart.
  paintGlass(p, area, tileStyle(pal, m_fields.quantity), pal, kit().effectiveGlassQuality(),
             kit().shadows(), backdropBehind(this, area));
  const QRectF inner = area.adjusted(kTileInset, kTileInset, -kTileInset, -kTileInset);
  const int lines = nameLinesFor(area.width());

  // Price line at the bottom.
  const QRectF priceBox(inner.left() + kTextInset, inner.bottom() - kTextInset - t.priceLine,
                        inner.width() - 2 * kTextInset, t.priceLine);
  // Reserves the full line count at the unshrunk height, so tiles of one size have pictures of one
  // size, however long their names are.
  const QRectF nameBox(priceBox.left(), priceBox.top() - kNameGap - lines * t.nameLine,
                       priceBox.width(), lines * t.nameLine);
  const QRectF imageBox(inner.left(), inner.top(), inner.width(),
                        std::max(0.0, nameBox.top() - kImageGap - inner.top()));
  // Picture or placeholder.
  ProductImage(m_fields.name, m_fields.imageUrl, m_fields.soldOut)
      .paint(p, imageBox, this, m_images);

  // Name and price start at the page's reading start, Latin letters or not.
  const Qt::Alignment start = readingAlignment(Qt::AlignLeft | Qt::AlignVCenter, layoutDirection());
  p.setPen(pal.text);
  double y = nameBox.top();
  for (const ShapedLine &line : t.name) {
    line.paint(p, QRectF(nameBox.left(), y, nameBox.width(), t.lineHeight), start);
    // Steps by the used font's height: three shrunk lines of 15 px fill 45 of 51 reserved px, and
    // the slack stays below the name.
    y += t.lineHeight;
  }
  p.setPen(t.pricePen);
  t.price.paint(p, priceBox, start);
}
