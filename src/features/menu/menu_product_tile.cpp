#include "features/menu/menu_product_tile.h"

#include "core/i18n/translations.h"
#include "design/app_theme.h"
#include "design/design_tokens.h"
#include "design/glass_painter.h"
#include "design/kit_context.h"
#include "design/line_metrics.h"
#include "design/pill_badge.h"
#include "design/reading_start.h"
#include "design/toggle_switch.h"
#include "features/menu/branch_price_tag.h"
#include "features/menu/catalog_picture.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr double kProductTileRadius = 18;
constexpr double kProductTileBlur = 24;
constexpr int kProductTilePadding = 12;
constexpr int kProductTileGap = 12;
constexpr int kProductPicture = 48;
constexpr double kProductPictureRadius = 12;
constexpr int kProductLineGap = 2;
constexpr int kProductBadgeGap = 6;
constexpr int kDescriptionLines = 2;
constexpr int kNarrowestText = 24;
constexpr int kHintWidth = 320;

GlassStyle productTileStyle() {
  GlassStyle style;
  style.radius = kProductTileRadius;
  style.blur = kProductTileBlur;
  style.frosted = false;  // hundreds of rows: no backdrop blur
  style.shadow = true;
  return style;
}

}  // namespace

MenuProductTile::MenuProductTile(const Product &product, bool branchActions, const Translations &tr,
                                 ProductImageCache *images, QWidget *parent)
    : Pressable(parent),
      m_product(product),
      // A line break in the text stays one in the wrapped lines.
      m_description(product.description().trimmed().replace(QLatin1Char('\n'), QChar::LineSeparator)),
      m_allergens(product.allergens().join(QStringLiteral(", "))),
      m_hiddenText(tr.text(TextKey(u"menu.hidden"))),
      m_soldOutText(tr.text(TextKey(u"menu.sold_out"))) {
  setSemanticLabel(product.name());
  setPressedScale(tokens::scale::row);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  if (product.imageUrl())
    m_picture = new CatalogPicture(product.imageUrl(), kProductPicture, kProductPictureRadius,
                                   images, this);
  m_price = new BranchPriceTag(product, branchActions, tr, this);
  connect(m_price, &Pressable::tapped, this, &MenuProductTile::branchPriceRequested);
  m_switch = new ToggleSwitch(product.isAvailable() != false, this);
  m_switch->setAccessibleName(tr.text(TextKey(u"menu.available")));
  m_switch->setEnabled(branchActions);
  connect(m_switch, &ToggleSwitch::toggled, this, &MenuProductTile::availabilityRequested);
}

MenuProductTile::~MenuProductTile() = default;

void MenuProductTile::forget() {
  m_measures.reset();
  m_lastHeight.reset();
  m_shaped = Shaped();
  updateGeometry();
}

const MenuProductTile::Measures &MenuProductTile::measures() const {
  if (m_measures) return *m_measures;
  Measures out;
  const QFontMetrics name(theme().font(TextRole::titleMedium));
  const QFontMetrics small(theme().font(TextRole::bodySmall));
  out.nameHeight = name.height();
  out.smallHeight = small.height();
  out.smallSpacing = small.lineSpacing();
  out.descriptionAdvance = m_description.isEmpty() ? 0 : small.horizontalAdvance(m_description);
  out.allergensAdvance = m_allergens.isEmpty() ? 0 : small.horizontalAdvance(m_allergens) + 1;
  if (!m_product.isActive()) out.hiddenPill = PillBadge::measure(*this, m_hiddenText);
  if (showsSoldOutBadge()) out.soldOutPill = PillBadge::measure(*this, m_soldOutText);
  out.price = m_price->sizeHint();
  out.toggle = m_switch->sizeHint();
  m_measures = out;
  return *m_measures;
}

MenuProductTile::Geometry MenuProductTile::geometryFor(int width) const {
  const Measures &m = measures();
  Geometry out;
  int left = kProductTilePadding;
  if (m_picture) left += kProductPicture + kProductTileGap;
  const int right = width - kProductTilePadding - m.toggle.width() - kProductTileGap - m.price.width();
  const int textWidth = std::max(kNarrowestText, right - kProductTileGap - left);
  int y = 0;
  out.boxes.push_back({Piece::name, QRectF(left, y, textWidth, m.nameHeight)});
  y += m.nameHeight;
  if (!m_description.isEmpty()) {
    // One line when it fits, else two (the second ellipsised when it goes on).
    const bool oneLine =
        m.descriptionAdvance < textWidth && !m_description.contains(QChar::LineSeparator);
    y += kProductLineGap;
    for (int line = 0; line < (oneLine ? 1 : kDescriptionLines); ++line) {
      out.boxes.push_back({Piece::description, QRectF(left, y, textWidth, m.smallSpacing)});
      y += m.smallSpacing;
    }
  }
  // The badges and the allergens flow along lines of their own, wrapping as they fill one.
  std::vector<std::pair<Piece, QSize>> items;
  if (!m_product.isActive()) items.emplace_back(Piece::hidden, m.hiddenPill);
  if (showsSoldOutBadge()) items.emplace_back(Piece::soldOut, m.soldOutPill);
  if (!m_allergens.isEmpty())
    items.emplace_back(Piece::allergens,
                       QSize(std::min(textWidth, m.allergensAdvance), m.smallHeight));
  if (!items.empty()) y += kProductLineGap;
  for (std::size_t first = 0; first < items.size();) {
    std::size_t end = first;
    int lineWidth = 0;
    int lineHeight = 0;
    for (; end < items.size(); ++end) {
      const int added = (end > first ? kProductBadgeGap : 0) + items[end].second.width();
      if (end > first && lineWidth + added > textWidth) break;
      lineWidth += added;
      lineHeight = std::max(lineHeight, items[end].second.height());
    }
    int x = left;
    for (std::size_t i = first; i < end; ++i) {
      const QSize size = items[i].second;
      out.boxes.push_back({items[i].first, QRectF(x, y + (lineHeight - size.height()) / 2.0,
                                                  size.width(), size.height())});
      x += size.width() + kProductBadgeGap;
    }
    y += lineHeight + (end < items.size() ? kProductBadgeGap : 0);
    first = end;
  }
  const int column = y;
  const int inner =
      std::max({column, m_picture ? kProductPicture : 0, m.price.height(), m.toggle.height()});
  out.height = inner + 2 * kProductTilePadding;
  // The text column is centred in the row like its neighbours.
  const double shift = kProductTilePadding + (inner - column) / 2.0;
  for (Box &box : out.boxes) box.rect.translate(0, shift);
  const auto centred = [&](int x, QSize size) {
    return QRect(QPoint(x, kProductTilePadding + (inner - size.height()) / 2), size);
  };
  if (m_picture) out.picture = centred(kProductTilePadding, QSize(kProductPicture, kProductPicture));
  out.price = centred(right, m.price);
  out.toggle = centred(width - kProductTilePadding - m.toggle.width(), m.toggle);
  return out;
}

const MenuProductTile::Shaped &MenuProductTile::shapedFor(int width) const {
  if (m_shaped.width == width) return m_shaped;
  Shaped out;
  out.width = width;
  out.geometry = geometryFor(width);
  const Geometry &at = out.geometry;
  const QFont nameFont = theme().font(TextRole::titleMedium);
  const QFont smallFont = theme().font(TextRole::bodySmall);
  const QFontMetrics name(nameFont);
  const QFontMetrics small(smallFont);
  int descriptionLines = 0;
  for (const Box &box : at.boxes) descriptionLines += box.piece == Piece::description;
  if (descriptionLines > 0) {
    const int textWidth = int(at.boxes.front().rect.width());
    out.description = wrappedLines(smallFont, m_description, textWidth, descriptionLines);
  }
  int line = 0;
  for (const Box &box : at.boxes) {
    const int boxWidth = int(box.rect.width());
    switch (box.piece) {
      case Piece::name:
        out.runs.push_back(
            shapedLine(name.elidedText(m_product.name(), Qt::ElideRight, boxWidth), nameFont));
        break;
      case Piece::description:
        out.runs.push_back(
            shapedLine(line < out.description.size() ? out.description[line] : QString(), smallFont));
        ++line;
        break;
      case Piece::allergens:
        out.runs.push_back(
            shapedLine(small.elidedText(m_allergens, Qt::ElideRight, boxWidth), smallFont));
        break;
      case Piece::hidden:
      case Piece::soldOut:
        out.runs.emplace_back();
        break;
    }
  }
  m_shaped = std::move(out);
  return m_shaped;
}

int MenuProductTile::heightForWidth(int width) const {
  if (m_lastHeight && m_lastHeight->first == width) return m_lastHeight->second;
  const int height = geometryFor(width).height;
  m_lastHeight = std::make_pair(width, height);
  return height;
}

QSize MenuProductTile::sizeHint() const {
  return {kHintWidth, heightForWidth(kHintWidth)};
}

QSize MenuProductTile::minimumSizeHint() const {
  return {0, heightForWidth(kHintWidth)};
}

QStringList MenuProductTile::descriptionLines() const {
  return shapedFor(width()).description;
}

void MenuProductTile::placeChildren() {
  const Geometry at = geometryFor(width());
  const QRectF whole(rect());
  const bool rtl = isRightToLeft();
  const auto place = [&](QWidget *child, const QRect &box) {
    if (child) child->setGeometry(fromReadingStart(QRectF(box), whole, rtl).toRect());
  };
  place(m_picture, at.picture);
  place(m_price, at.price);
  place(m_switch, at.toggle);
}

void MenuProductTile::resizeEvent(QResizeEvent *event) {
  Pressable::resizeEvent(event);
  placeChildren();
}

void MenuProductTile::changeEvent(QEvent *event) {
  Pressable::changeEvent(event);
  if (event->type() == QEvent::LayoutDirectionChange) placeChildren();
}

void MenuProductTile::paintContent(QPainter &p, const QRectF &area) {
  paintGlass(p, area, productTileStyle(), glass(), glassQualityOf(this), kit().shadows());
  const Shaped &shaped = shapedFor(width());
  const Geometry &at = shaped.geometry;
  const QRectF whole(rect());
  const bool rtl = isRightToLeft();
  const QFont nameFont = theme().font(TextRole::titleMedium);
  const QFont smallFont = theme().font(TextRole::bodySmall);
  for (std::size_t i = 0; i < at.boxes.size(); ++i) {
    const Box &box = at.boxes[i];
    if (box.piece == Piece::hidden || box.piece == Piece::soldOut) {
      const bool soldOut = box.piece == Piece::soldOut;
      PillBadge::paint(p, fromReadingStart(box.rect, whole, rtl), *this,
                       soldOut ? m_soldOutText : m_hiddenText,
                       soldOut ? QColor::fromRgba(tokens::colour::danger) : glass().textSecondary);
      continue;
    }
    const QStaticText &run = shaped.runs[i];
    const bool isName = box.piece == Piece::name;
    p.setFont(isName ? nameFont : smallFont);
    p.setPen(isName ? glass().text : glass().textSecondary);
    const QSizeF size = run.size();
    // Each run starts at the reading start of its box.
    const QRectF start(box.rect.topLeft(),
                       QSizeF(std::min(size.width(), box.rect.width()), box.rect.height()));
    const QRectF placed = fromReadingStart(start, whole, rtl);
    p.drawStaticText(QPointF(placed.left(), placed.top() + (placed.height() - size.height()) / 2),
                     run);
  }
}

void MenuProductTile::kitChanged() {
  forget();  // the fonts may have changed
  placeChildren();
  update();
}
