/*
 * Paints single settings rows and stacks them into titled groups on a glass panel. A row's fields
 * are set at construction; paintContent draws the tile at the start side, then takes space from
 * the end side for the trailing control or chevron and the value, and leaves the title the rest.
 * The trailing control is a real child widget that resizeEvent places, while painting only
 * reserves its width. SettingsSection arranges the caption, the panel with its rows and dividers,
 * and the footer in one column.
 */
#include "design/settings_row.h"

#include "design/divider_line.h"
#include "design/glass_surface.h"
#include "design/reading_start.h"
#include "design/section_label.h"
#include "design/themed_label.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
namespace tb = tokens::block;
}  // namespace

SettingsRow::SettingsRow(Fields fields, QWidget *parent)
    : Pressable(parent), m_fields(std::move(fields)) {
  setObjectName(QStringLiteral("settingsRow"));
  setFocusRadius(tokens::radius::card);
  setPressedScale(tokens::scale::row);
  // A row without a callback takes no taps, and showsChevron hides its chevron for the same
  // reason.
  setTapEnabled(bool(m_fields.onTap));
  if (m_fields.onTap) connect(this, &Pressable::tapped, this, m_fields.onTap);
  // As a child of the row, the trailing control is positioned in the row's coordinates and deleted
  // with it.
  if (m_fields.trailing) m_fields.trailing->setParent(this);
  setSemanticLabel(semanticLabel());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Joins title and value, as in "Language, English". The value goes in whole, even where shownValue
// cuts it for drawing.
QString SettingsRow::semanticLabel() const {
  return m_fields.value ? m_fields.title + QStringLiteral(", ") + *m_fields.value : m_fields.title;
}

// Destructive wins over a custom icon colour; the accent is only the last resort.
QColor SettingsRow::tileColour() const {
  if (m_fields.destructive) return QColor::fromRgba(tokens::colour::danger);
  return m_fields.iconColor.value_or(glass().accent);
}

// Unlike the tile, the title passes the danger colour through readable(), as it is drawn as text
// on the row rather than as a filled shape.
QColor SettingsRow::titleColour() const {
  return m_fields.destructive ? glass().readable(QColor::fromRgba(tokens::colour::danger))
                              : glass().text;
}

// A trailing control takes the chevron's place, and a row that can't be tapped or is destructive
// shows none even when the field asks for it.
bool SettingsRow::showsChevron() const {
  return !m_fields.trailing && m_fields.chevron && m_fields.onTap && !m_fields.destructive;
}

QString SettingsRow::shownValue() const {
  if (!m_fields.value) return {};
  // Has to be the font paintContent draws the value with, otherwise the cut would not match the
  // drawn width.
  const QFontMetrics fm(theme().style(TextRole::bodyMedium).font);
  return fm.elidedText(*m_fields.value, Qt::ElideRight, tokens::block::rowValueWidth);
}

QSize SettingsRow::sizeHint() const {
  return {tb::rowHintWidth, tb::rowHeight};
}
QSize SettingsRow::minimumSizeHint() const {
  return {tb::rowMinWidth, tb::rowHeight};
}

void SettingsRow::resizeEvent(QResizeEvent *) {
  if (!m_fields.trailing) return;
  const QSize s = m_fields.trailing->sizeHint();
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // In a row 360 wide with a side of 16, a control 50 wide sits at 294, or at 16 when right to
  // left.
  const int x = rtl ? tb::rowSide : width() - tb::rowSide - s.width();
  m_fields.trailing->setGeometry(x, (height() - s.height()) / 2, s.width(), s.height());
}

void SettingsRow::paintContent(QPainter &p, const QRectF &area) {
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // Laid out left to right, then mirrored for right-to-left text.
  auto place = [&](double x, double w) { return rtl ? area.right() - x - w : area.left() + x; };
  // The place helper takes distances from the start side: in an area from 0 to 300, an item at 16
  // that is 30 wide is drawn at 16, or at 300 - 16 - 30 = 254 when mirrored.
  const double cy = area.center().y();
  const int tile = tokens::block::rowTile;
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(tileColour());
  const QRectF tileRect(place(tb::rowSide, tile), cy - tile / 2.0, tile, tile);
  p.drawRoundedRect(tileRect, tokens::block::rowTileRadius, tokens::block::rowTileRadius);
  const int icon = tokens::block::rowIcon;
  const QPixmap pm = kit().icons().pixmap(m_fields.icon, icon, QColor::fromRgba(tb::rowIconColour),
                                          devicePixelRatioF());
  p.drawPixmap(QRectF(tileRect.center() - QPointF(icon / 2.0, icon / 2.0), QSizeF(icon, icon)), pm,
               QRectF(pm.rect()));

  // Where the free space ends, measured from the start side; each item drawn there moves it
  // inwards by its width and gap. From 344, a chevron of 20 with a gap of 4 leaves 320 for the
  // value and title.
  double end = area.width() - tb::rowSide;
  if (m_fields.trailing) {
    end -= m_fields.trailing->width() + tb::rowTrailingGap;
  } else if (showsChevron()) {
    const int size = tokens::block::chevron;
    QColor colour = glass().textSecondary;
    // Scales the alpha the palette colour already has: 0.6 at an opacity of 0.5 gives 0.3.
    colour.setAlphaF(colour.alphaF() * tokens::block::chevronOpacity);
    QPixmap chevron = kit().icons().pixmap(QStringLiteral("chevron_right_rounded"), size, colour,
                                           devicePixelRatioF());
    // The icon points right, so it is flipped to point towards the end side in right-to-left rows.
    if (rtl) chevron = chevron.transformed(QTransform().scale(-1, 1));
    p.drawPixmap(QRectF(place(end - size, size), cy - size / 2.0, size, size), chevron,
                 QRectF(chevron.rect()));
    end -= size + tb::rowChevronGap;
  }
  if (m_fields.value) {
    const QFont font = theme().style(TextRole::bodyMedium).font;
    const QString value = shownValue();
    const double w = QFontMetrics(font).horizontalAdvance(value);
    p.setFont(font);
    p.setPen(glass().textSecondary);
    p.drawText(QRectF(place(end - w, w), area.top(), w, area.height()), Qt::AlignVCenter, value);
    end -= w + tb::rowValueGap;
  }
  const double titleStart = tb::rowSide + tile + tokens::block::rowGap;
  QFont font = theme().style(TextRole::bodyLarge).font;
  font.setWeight(QFont::Medium);
  p.setFont(font);
  p.setPen(titleColour());
  // In a very narrow row the end can fall before the title's start; zero keeps the rectangle from
  // getting a negative width.
  const double w = std::max(0.0, end - titleStart);
  p.drawText(QRectF(place(titleStart, w), area.top(), w, area.height()),
             Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
             QFontMetrics(font).elidedText(m_fields.title, Qt::ElideRight, int(w)));
}

SettingsSection::SettingsSection(std::optional<QString> title, QList<QWidget *> rows,
                                 std::optional<QString> footer, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("settingsSection"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (title) {
    ThemedLabel *caption = captionLabel(*title);
    caption->setContentsMargins(tb::sectionCaptionInset, 0, 0, tb::sectionCaptionBelow);
    keepAlignedToReadingStart(caption);
    column->addWidget(caption);
  }
  GlassStyle style;
  style.flushSides = true;  // In line with the page's column.
  style.radius = tokens::radius::card;
  style.blur = tokens::blur::panel;
  style.tintOpacity = tokens::opacity::tint;
  style.shadow = true;
  auto *group = new GlassSurface(style);
  auto *inner = new QWidget;
  auto *list = new QVBoxLayout(inner);
  list->setContentsMargins(0, 0, 0, 0);
  list->setSpacing(0);
  for (int i = 0; i < rows.size(); ++i) {
    // Dividers go between rows only, so three rows get two and a single row none.
    if (i > 0) list->addWidget(new DividerLine(tokens::block::dividerIndent));
    // Adding a row to the layout makes it a child of the inner widget, which deletes it from then
    // on.
    list->addWidget(rows[i]);
  }
  group->setChild(inner);
  column->addWidget(group);
  if (footer) {
    auto *text = new ThemedLabel(*footer, TextRole::bodySmall, &GlassPalette::textSecondary);
    text->setWordWrap(true);
    text->setContentsMargins(tb::sectionCaptionInset, tb::sectionFooterAbove,
                             tb::sectionCaptionInset, 0);
    column->addWidget(text);
  }
}
