/*
 * Paints one table as a glass tile with its name and state mark on top and two text lines at the
 * bottom, and takes presses inside the panel but not in its shadow. The fields decide the colour,
 * the mark and the wording. Shaped text is kept in m_texts for one width; setFields and kitChanged
 * drop it, and the next paint builds it again through textsFor. Boxes are computed from the left
 * and mirrored just before drawing when the layout runs from the right.
 */
#include "features/floor/floor_table_tile.h"

#include "core/i18n/local_digits.h"
#include "core/i18n/translations.h"
#include "design/ambient_background.h"
#include "design/glass_surface.h"
#include "design/image_bands.h"
#include "design/kit_context.h"
#include "design/money_text.h"
#include "design/reading_start.h"
#include "features/floor/table_status_colours.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace {
constexpr double kRadius = 24;
constexpr double kInset = 16;
constexpr double kBlur = 24;
constexpr double kRowGap = 8;
constexpr double kLineGap = 2;
constexpr int kClockIcon = 18;
constexpr double kDot = 10;
constexpr double kDotGlow = 8;
constexpr double kGlowOpacity = 0.55;
// Half the side of the kept image of the dot and its glow, with a pixel to spare.
constexpr int kDotReach = int(kDot / 2 + kDotGlow) + 1;

GlassStyle tileStyle(const GlassPalette &palette, TableState status, const QColor &colour) {
  GlassStyle style;
  style.radius = kRadius;
  style.padding = QMarginsF(kInset, kInset, kInset, kInset);
  style.blur = kBlur;
  style.frosted = true;
  style.shadow = true;
  // A free table keeps the plain glass; the other states are tinted, with a strength that depends
  // on the dark or light palette.
  if (status != TableState::free) {
    style.tint = colour;
    style.tintOpacity = palette.isDark() ? table_colours::tintDark : table_colours::tintLight;
  }
  return style;
}

// Shrinks `font` until `text` fits `width`, never below half its size.
QFont fitted(QFont font, const QString &text, double width) {
  const double natural = QFontMetricsF(font).horizontalAdvance(text);
  if (natural <= width || natural <= 0) return font;
  // Needs a font sized in pixels, as pixelSize() is -1 for one sized in points. A 40 pixel font
  // whose text is 200 wide becomes 30 for a width of 150; for 80 it would be 16 but stops at 20,
  // so the text can still be too wide and the caller has to elide it.
  const double size = std::max(font.pixelSize() * width / natural, font.pixelSize() / 2.0);
  font.setPixelSize(std::max(1, int(size)));
  return font;
}
}  // namespace

FloorTableTile::FloorTableTile(Fields fields, const Translations &translations, QWidget *parent)
    : Pressable(parent), m_fields(std::move(fields)), m_translations(translations) {
  setFocusRadius(kRadius);
  setPressedScale(tokens::scale::button);
  setMinimumSize(84, 84);
  updateLabel();
}

void FloorTableTile::setFields(Fields fields) {
  if (fields == m_fields) return;
  m_fields = std::move(fields);
  // The kept lines are matched by width alone, so new fields at the same width would go on showing
  // the old text without this reset.
  m_texts.reset();
  updateLabel();
  update();
}

void FloorTableTile::kitChanged() {
  // Fonts, colours and formatted amounts come from the kit and are baked into the kept lines, so
  // they have to be shaped again.
  m_texts.reset();
  updateLabel();
  Pressable::kitChanged();
}


void FloorTableTile::updateLabel() {
  if (m_fields.status == TableState::free) {
    setSemanticLabel(m_translations.text(TextKey(u"floor.tile_free_label"),
                                         {{QStringLiteral("name"), m_fields.name}}));
  } else {
    // A busy table without a total is announced with an amount of zero, the same fallback
    // primaryLine uses.
    setSemanticLabel(m_translations.text(
        TextKey(u"floor.tile_busy_label"),
        {{QStringLiteral("name"), m_fields.name},
         {QStringLiteral("total"), formatMoney(this, m_fields.total.value_or(0))}}));
  }
}

QColor FloorTableTile::statusColour() const {
  return tableStatusColour(m_fields.status, glass());
}

// Counts whole minutes, cut rather than rounded: 119 seconds gives 1. Without an open time the
// text is empty.
QString FloorTableTile::minutesText() const {
  if (!m_fields.openFor) return {};
  // A bill opened ahead of this clock (skew) shows 0 minutes, never a negative count.
  const qint64 minutes = std::max<qint64>(
      0, std::chrono::duration_cast<std::chrono::minutes>(*m_fields.openFor).count());
  return m_translations.text(TextKey(u"kitchen.minutes"),
                             {{QStringLiteral("n"), QString::number(minutes)}});
}

QString FloorTableTile::primaryLine() const {
  if (m_fields.status == TableState::free)
    return m_translations.text(TextKey(u"floor.filter_free"));
  return formatMoney(this, m_fields.total.value_or(0));
}

QString FloorTableTile::secondaryLine() const {
  if (m_fields.status == TableState::free) {
    QString line = m_translations.text(TextKey(u"floor.take_order"));
    if (m_fields.capacity)
      line += inlineSeparator(m_translations.locale()) +
              m_translations.text(TextKey(u"floor.seats"),
                                  {{QStringLiteral("n"), QString::number(*m_fields.capacity)}});
    return line;
  }
  QString line =
      m_translations.text(TextKey(u"order.items"),
                          {{QStringLiteral("n"), QString::number(m_fields.itemCount.value_or(0))}});
  // The minutes must stay the last part of this line, because textsFor cuts them off the end by
  // their length.
  if (m_fields.openFor) line += inlineSeparator(m_translations.locale()) + minutesText();
  return line;
}

// Repeats the frosted and shadow settings of tileStyle, so a change to either there has to be made
// here too, or pressArea and the painted panel drift apart.
QMarginsF FloorTableTile::overflow() {
  GlassStyle style;
  style.frosted = true;
  style.shadow = true;
  return GlassSurface::shadowRoomFor(style);
}

QRectF FloorTableTile::pressArea() const {
  return QRectF(rect()) - overflow();
}

void FloorTableTile::mousePressEvent(QMouseEvent *event) {
  // A press in the shadow belongs to the gap, not to this table.
  if (!pressArea().contains(event->position())) return event->ignore();
  Pressable::mousePressEvent(event);
}

const FloorTableTile::Texts &FloorTableTile::textsFor(double width) {
  if (m_texts && m_texts->width == width)
    return *m_texts;
  const GlassPalette &pal = glass();
  const AppTheme &th = theme();
  Texts t;
  t.width = width;
  t.colour = statusColour();
  t.readable = pal.readable(t.colour);
  // Name, beside the state mark.
  const QFont nameFont = th.font(TextRole::headlineSmall);
  const QFontMetricsF nameMetrics(nameFont);
  t.rowHeight = nameMetrics.height();
  // paintContent works out the same mark size for the name box; both must agree, or the name is
  // elided for a different width than it is drawn in.
  const double markSide = m_fields.status == TableState::attention ? kClockIcon : kDot;
  t.name = ShapedLine(
      nameMetrics.elidedText(m_fields.name, Qt::ElideRight, width - kRowGap - markSide), nameFont);
  // The two lines at the bottom.
  const QFont lowerFont = th.font(TextRole::bodySmall);
  const QFontMetricsF lowerMetrics(lowerFont);
  t.lowerHeight = lowerMetrics.height();
  const bool free = m_fields.status == TableState::free;
  QFont upperFont =
      free ? th.font(TextRole::titleMedium) : th.font(TextRole::headlineMedium, 0, QFont::Bold);
  const QString upper = primaryLine();
  // Amounts are shrunk before they are elided, so digits are cut only when half size is still too
  // wide. The wording of a free table keeps its size.
  if (!free) upperFont = fitted(upperFont, upper, width);
  const QFontMetricsF upperMetrics(upperFont);
  t.upperHeight = upperMetrics.height();
  t.upper =
      ShapedLine(upperMetrics.elidedText(upper, Qt::ElideRight, width), upperFont);
  if (m_fields.status == TableState::attention && m_fields.openFor) {
    // The minutes stand out for a table that needs attention.
    const QString minutes = minutesText();
    // Chopping the minutes off the full line leaves the item count and the trailing separator, so
    // the two pieces drawn side by side read like the undivided line.
    const QString lead = secondaryLine().chopped(minutes.size());
    QFont strong = lowerFont;
    strong.setWeight(QFont::DemiBold);
    t.leadWidth = lowerMetrics.horizontalAdvance(lead);
    t.lower = ShapedLine(lowerMetrics.elidedText(lead, Qt::ElideRight, width), lowerFont);
    // When the lead alone fills the width, minutes stays empty and paintContent skips it; this
    // also keeps the remaining width above zero.
    if (t.leadWidth < width)
      t.minutes = ShapedLine(
          QFontMetricsF(strong).elidedText(minutes, Qt::ElideRight, width - t.leadWidth), strong);
  } else {
    t.lower = ShapedLine(lowerMetrics.elidedText(secondaryLine(), Qt::ElideRight, width),
                         lowerFont);
  }
  // The returned reference points into m_texts and holds until the next reset or rebuild.
  return m_texts.emplace(std::move(t));
}

void FloorTableTile::paintContent(QPainter &p, const QRectF &area) {
  const GlassPalette &pal = glass();
  const QRectF inner = area.adjusted(kInset, kInset, -kInset, -kInset);
  const Texts &t = textsFor(inner.width());
  const QColor &colour = t.colour;
  // Glass panel, tinted by the state.
  paintGlass(p, area, tileStyle(pal, m_fields.status, colour), pal, kit().effectiveGlassQuality(),
             kit().shadows(), backdropBehind(this, area));

  // Laid out from the left, then mirrored when the page reads from the right.
  const bool rtl = isRightToLeft();
  // Each box passes through here exactly once, after its left-to-right position is final; the
  // alignment below flips along with it.
  const auto at = [&](const QRectF &box) { return fromReadingStart(box, inner, rtl); };
  const Qt::Alignment start = Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
  // Name and the state mark.
  const double rowHeight = t.rowHeight;
  const double markSide = m_fields.status == TableState::attention ? kClockIcon : kDot;
  const QRectF nameBox(inner.left(), inner.top(), inner.width() - kRowGap - markSide, rowHeight);
  p.setPen(pal.text);
  t.name.paint(p, at(nameBox), start);
  const QRectF markBox = at(QRectF(inner.right() - markSide,
                                   inner.top() + (rowHeight - markSide) / 2, markSide, markSide));
  if (m_fields.status == TableState::attention) {
    kit().icons().paint(p, markBox, QStringLiteral("schedule_rounded"), kClockIcon, colour);
  } else {
    // Glow, then the dot; kept as an image, with where it falls inside a pixel.
    const QPointF centre = markBox.center();
    auto paintDot = [&](QPainter &on, const QPointF &at) {
      QRadialGradient glow(at, kDot / 2 + kDotGlow);
      QColor halo = colour;
      halo.setAlphaF(kGlowOpacity);
      glow.setColorAt(0, halo);
      halo.setAlphaF(0);
      glow.setColorAt(1, halo);
      on.setPen(Qt::NoPen);
      on.setBrush(glow);
      on.drawEllipse(at, kDot / 2 + kDotGlow, kDot / 2 + kDotGlow);
      on.setBrush(colour);
      on.drawEllipse(QRectF(at - QPointF(kDot / 2, kDot / 2), QSizeF(kDot, kDot)));
    };
    // The kept image is used only at full opacity and where the painter lands on whole pixels;
    // otherwise the dot is drawn directly at its exact centre.
    if (landsOnWholePixels(p) && p.opacity() == 1.0) {
      // The corner is a whole pixel and the fraction moves into the image: a centre of (100.5,
      // 40.25) gives corner (86, 26) and inside (14.5, 14.25).
      const QPointF corner(std::floor(centre.x()) - kDotReach, std::floor(centre.y()) - kDotReach);
      const QPointF inside = centre - corner;
      // The key holds the colour and the offset inside the image, the two inputs of paintDot that
      // vary; anything else that comes to affect the drawing must be added to it.
      const QImage dot = kit().shadows().layer(QStringLiteral("tileDot|%1|%2,%3")
                                                   .arg(colour.rgba(), 8, 16)
                                                   .arg(inside.x())
                                                   .arg(inside.y()),
                                               [&] {
                                                 // kDotReach is 14, so the side is 29. With the
                                                 // centre between 14 and 15 and a glow radius of 13,
                                                 // the drawing spans at most 1 to 28.
                                                 QImage image(2 * kDotReach + 1, 2 * kDotReach + 1,
                                                              QImage::Format_ARGB32_Premultiplied);
                                                 // A QImage created by size has undefined pixels, so
                                                 // it must be cleared before the translucent glow is
                                                 // blended in.
                                                 image.fill(Qt::transparent);
                                                 QPainter on(&image);
                                                 on.setRenderHint(QPainter::Antialiasing);
                                                 paintDot(on, inside);
                                                 return image;
                                               });
      p.drawImage(corner, dot);
    } else {
      paintDot(p, centre);
    }
  }

  // The two lines at the bottom.
  const QRectF lowerBox(inner.left(), inner.bottom() - t.lowerHeight, inner.width(),
                        t.lowerHeight);
  const bool free = m_fields.status == TableState::free;
  // The lines are stacked upwards from the bottom edge, so a shrunken amount stays close to the
  // lower line and the spare room opens above it.
  const QRectF upperBox(inner.left(), lowerBox.top() - kLineGap - t.upperHeight, inner.width(),
                        t.upperHeight);
  p.setPen(free ? t.readable : pal.text);
  t.upper.paint(p, at(upperBox), start);

  p.setPen(pal.textSecondary);
  t.lower.paint(p, at(lowerBox), start);
  if (!t.minutes.text().isEmpty()) {
    // Minutes exist only when the lead fits unelided, so its measured width is where they begin.
    // Mirroring the remainder puts them to the left of the lead in a right-to-left layout.
    const QRectF rest = lowerBox.adjusted(t.leadWidth, 0, 0, 0);
    p.setPen(t.readable);
    t.minutes.paint(p, at(rest), start);
  }
}
