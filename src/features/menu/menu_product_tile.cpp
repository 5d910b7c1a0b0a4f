/*
 * Builds a product row from child widgets: picture, a column of texts and badges, price tag and
 * switch, over a painted glass panel. The constructor creates only the parts this product needs,
 * so the pointers to optional parts need a null check later. Fonts and colours come from
 * kitChanged, which also cuts the description anew; a resize of the row or of the label leads to
 * the same cut. Price taps and switch toggles are only passed on as signals.
 */
#include "features/menu/menu_product_tile.h"

#include "core/i18n/translations.h"
#include "design/app_theme.h"
#include "design/design_tokens.h"
#include "design/flow_layout.h"
#include "design/glass_painter.h"
#include "design/kit_context.h"
#include "design/pill_badge.h"
#include "design/toggle_switch.h"
#include "features/menu/branch_price_tag.h"
#include "features/menu/catalog_picture.h"
#include "features/menu/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr double kProductTileRadius = 18;
constexpr double kProductTileBlur = 24;
constexpr int kProductTilePadding = 12;
constexpr int kProductTileGap = 12;
constexpr int kProductPicture = 48;
constexpr double kProductPictureRadius = 12;
constexpr int kProductLineGap = 2;
constexpr int kProductBadgeGap = 6;

GlassStyle productTileStyle() {
  GlassStyle style;
  style.radius = kProductTileRadius;
  style.blur = kProductTileBlur;
  style.frosted = false;  // hundreds of rows: no backdrop blur
  style.shadow = true;
  return style;
}

// The width hint is ignored so that a long text cannot force the row wider, and plain text keeps
// tags in a product's name from being read as markup.
QLabel *productTileLabel(const QString &text) {
  auto *label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  return label;
}
}  // namespace

MenuProductTile::MenuProductTile(const Product &product, bool branchActions, const Translations &tr,
                                 ProductImageCache *images, QWidget *parent)
    : Pressable(parent), m_product(product), m_description(product.description().trimmed()) {
  setSemanticLabel(product.name());
  setPressedScale(tokens::scale::row);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(kProductTilePadding, kProductTilePadding, kProductTilePadding,
                          kProductTilePadding);
  row->setSpacing(kProductTileGap);
  if (product.imageUrl()) {
    m_picture =
        new CatalogPicture(product.imageUrl(), kProductPicture, kProductPictureRadius, images);
    row->addWidget(m_picture, 0, Qt::AlignVCenter);
  }
  auto *column = new QVBoxLayout;
  column->setSpacing(kProductLineGap);
  m_name = productTileLabel(product.name());
  column->addWidget(m_name);
  if (!m_description.isEmpty()) {
    m_descriptionLabel = new WrappedLabel(m_description);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The policy is replaced as a whole, so the flag that the height depends on the width has to
    // be part of the new one.
    policy.setHeightForWidth(true);
    m_descriptionLabel->setSizePolicy(policy);
    // Cut to its own width: the row's resize comes before the label has its new size.
    m_descriptionLabel->installEventFilter(this);
    column->addWidget(m_descriptionLabel);
  }
  // The sold-out badge and the switch's first state rest on the same comparison with false, so a
  // tile marked sold out starts with its switch off.
  const bool soldOut = product.isAvailable() == false;
  // With nothing to show no flow layout is made, so an active, available product without allergens
  // gets no extra spacing in the column.
  if (!product.isActive() || soldOut || !product.allergens().isEmpty()) {
    auto *badges = new FlowLayout(kProductBadgeGap, kProductBadgeGap);
    if (!product.isActive()) {
      m_hidden = new PillBadge(tr.text(TextKey(u"menu.hidden")), &GlassPalette::textSecondary);
      badges->addWidget(m_hidden);
    }
    if (soldOut) {
      m_soldOut = new PillBadge(tr.text(TextKey(u"menu.sold_out")),
                                QColor::fromRgba(tokens::colour::danger));
      badges->addWidget(m_soldOut);
    }
    if (!product.allergens().isEmpty()) {
      m_allergens = productTileLabel(product.allergens().join(QStringLiteral(", ")));
      m_allergens->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);  // flowed
      badges->addWidget(m_allergens);
    }
    column->addLayout(badges);
  }
  // Joining the row, which is already the tile's layout, gives the column's widgets the tile as
  // parent; until here they have none.
  row->addLayout(column, 1);
  m_price = new BranchPriceTag(product, branchActions, tr);
  connect(m_price, &Pressable::tapped, this, &MenuProductTile::branchPriceRequested);
  row->addWidget(m_price, 0, Qt::AlignVCenter);
  m_switch = new ToggleSwitch(product.isAvailable() != false);
  m_switch->setAccessibleName(tr.text(TextKey(u"menu.available")));
  m_switch->setEnabled(branchActions);
  connect(m_switch, &ToggleSwitch::toggled, this, &MenuProductTile::availabilityRequested);
  row->addWidget(m_switch, 0, Qt::AlignVCenter);
  // Comes last because it styles the labels made above and makes the first cut of the description.
  kitChanged();
}

void MenuProductTile::paintContent(QPainter &p, const QRectF &area) {
  paintGlass(p, area, productTileStyle(), glass(), glassQualityOf(this), kit().shadows());
}

void MenuProductTile::resizeEvent(QResizeEvent *event) {
  Pressable::resizeEvent(event);
  elideDescription();
}

bool MenuProductTile::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_descriptionLabel && event->type() == QEvent::Resize) elideDescription();
  return Pressable::eventFilter(watched, event);
}

// At most two lines: the text is cut to what two lines of the label's width hold.
void MenuProductTile::elideDescription() {
  if (!m_descriptionLabel) return;
  const int width = m_descriptionLabel->width();
  if (width <= 0 || width == m_elidedWidth) return;
  // Noted before setText, so a resize at the same width that the new text sets off returns above.
  m_elidedWidth = width;
  const QFontMetrics metrics(m_descriptionLabel->font());
  // The budget is two widths less a sixth, which leaves slack for a first line that breaks before
  // its end: at a width of 240 it is 480 - 40 = 440.
  const QString shown = metrics.elidedText(m_description, Qt::ElideRight, 2 * width - width / 6);
  if (m_descriptionLabel->text() != shown) m_descriptionLabel->setText(shown);
}

void MenuProductTile::kitChanged() {
  const auto paint = [this](QLabel *label, TextRole role, const QColor &colour) {
    if (!label) return;
    label->setFont(theme().font(role));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
  };
  paint(m_name, TextRole::titleMedium, glass().text);
  paint(m_descriptionLabel, TextRole::bodySmall, glass().textSecondary);
  paint(m_allergens, TextRole::bodySmall, glass().textSecondary);
  m_elidedWidth = -1;  // the font may have changed
  // Only this pill follows the palette; the sold-out one keeps the fixed danger colour it was made
  // with.
  if (m_hidden) m_hidden->setColour(glass().textSecondary);
  // Has to follow the new fonts, as the cut is measured with the label's font; the reset width
  // above keeps an unchanged width from skipping it.
  elideDescription();
  update();
}
