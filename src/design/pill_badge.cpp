/*
 * Draws a tinted pill with a dot or an icon and a label, and the glowing dot by itself, as widgets
 * and through static functions for controls that paint inline. The pill widget and inline callers
 * share one paint function, which either copies a kept image or hands over to paintDirect.
 * Measuring and drawing use the same font and gap helpers, so a pill given its measured size has
 * room for its label. Setters that can change the size call updateGeometry as well as update,
 * while those that change only colours or the edge just repaint.
 */
#include "design/pill_badge.h"

#include "design/colour_math.h"
#include "design/glass_painter.h"
#include "design/image_bands.h"
#include "design/kit_accessible.h"
#include "design/kit_context.h"
#include "design/reading_start.h"
#include "design/shadow_cache.h"
#include "design/tabular_text.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

namespace {

// One spec serves both the drawing and the size hint, so the room a dot widget asks for matches
// the glow it paints.
ShadowSpec badgeGlowOf(const QColor &colour) {
  return {withAlpha(colour, tokens::opacity::dotGlow), QPointF(), tokens::size::dotGlow, 0};
}

QColor tintOf(const GlassPalette &glass, const QColor &colour) {
  return withAlpha(colour,
                   glass.isDark() ? tokens::opacity::badgeDark : tokens::opacity::badgeLight);
}

// Measured on the strong glass, but badges also sit straight on the light ambient page,
// whose warm blobs are darker than the glass: light labels keep a margin for them, unless the
// pill is known to sit on glass.
QColor labelColourOf(const GlassPalette &glass, const QColor &colour, bool onGlass) {
  const double ratio =
      glass.isDark() || onGlass ? tokens::contrast::readable : tokens::contrast::badgeLight;
  // The tint is translucent, so contrast is measured against what it becomes once laid over the
  // glass base, not against the tint's own colour.
  return ensureContrast(colour, compositeOver(tintOf(glass, colour), glass.glassBase()), ratio);
}

QFont badgeFont(const KitWidget &context) {
  return context.theme().font(TextRole::labelMedium, 0, 600);
}

int leadGap(bool readableIcon) {
  return readableIcon ? tokens::size::badgeReadableGap : tokens::size::badgeGap;
}

}  // namespace

PillBadge::PillBadge(const QString &label, const QColor &colour, QWidget *parent)
    : KitWidget(parent), m_label(label), m_colour(colour) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(label);
}

PillBadge::PillBadge(const QString &label, QColor GlassPalette::*token, QWidget *parent)
    : PillBadge(label, QColor(), parent) {
  // The empty colour passed on above goes unread while a token is set, because colour() looks the
  // token up in the current palette at each call.
  m_token = token;
}

KitAccessibleTraits PillBadge::accessibleTraits() const {
  return accessibleRoleOnly(QAccessible::StaticText);
}

void PillBadge::setLabel(const QString &label) {
  m_label = label;
  setAccessibleName(label);
  updateGeometry();
  update();
}

void PillBadge::setColour(const QColor &colour) {
  m_colour = colour;
  // colour() prefers the token, so a fixed colour takes effect only once the token is cleared.
  m_token = nullptr;
  update();
}

void PillBadge::setColour(QColor GlassPalette::*token) {
  m_token = token;
  update();
}

void PillBadge::setIcon(const QString &icon) {
  m_icon = icon;
  updateGeometry();
  update();
}

void PillBadge::setOnGlass(bool onGlass) {
  m_onGlass = onGlass;
  update();
}

void PillBadge::setReadableIcon(bool readable) {
  m_readableIcon = readable;
  updateGeometry();
  update();
}

QColor PillBadge::labelColour() const {
  return labelColourOf(glass(), colour(), m_onGlass);
}

QSize PillBadge::sizeHint() const {
  return measure(*this, m_label, m_icon, m_readableIcon);
}

QSize PillBadge::measure(const KitWidget &context, const QString &label, const QString &icon,
                         bool readableIcon) {
  const QFont font = badgeFont(context);
  const QFontMetrics fm(font);
  const int lead = icon.isEmpty() ? tokens::size::dot : tokens::size::badgeIcon;
  // The row is as high as the taller of text and lead: a 16 px line beside a 7 px dot gives 16 px
  // plus the two insets. The width adds up the same parts that paintDirect steps through, so a
  // change to one needs the same change in the other.
  return QSize(
      2 * tokens::size::badgeInsetX + lead + leadGap(readableIcon) + textWidth(font, label),
      2 * tokens::size::badgeInsetY + std::max(fm.height(), lead));
}

void PillBadge::setPressable(bool pressable) {
  m_pressable = pressable;
  update();
}

void PillBadge::paintEvent(QPaintEvent *) {
  QPainter p(this);
  paint(p, QRectF(rect()), *this, m_label, colour(), m_icon, m_onGlass, m_readableIcon);
  // The edge goes on top of the finished pill and outside the kept image, so being pressable needs
  // no place in the image's key. Pills painted inline through paint() get no edge.
  if (m_pressable && glassQualityOf(this) == GlassQuality::solid)
    paintSolidEdge(p, QRectF(rect()), height() / 2.0, labelColour());
}

void PillBadge::paint(QPainter &p, const QRectF &r, const KitWidget &context, const QString &label,
                      const QColor &colour, const QString &icon, bool onGlass, bool readableIcon) {
  // Where it lands on whole pixels of a raster a pill is copied from a kept image: a list of
  // rows shows many alike, and shaping and filling each on every frame costs. Any other
  // device (a recording of the texts, a printer) gets the pill drawn as text and shapes.
  const bool raster = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
  if (raster && keptImageFits(p, r)) {
    const QSize size = r.size().toSize();
    // The key must name each input that changes the pixels. A new argument to paintDirect needs
    // its place here too, or two pills differing only in it would share one image. The position is
    // left out on purpose: a 60 by 20 pill starts with "pill|60x20|" wherever it sits.
    const QString key = QStringLiteral("pill|%1x%2|%3|%4|%5|%6|%7|%8|%9|%10")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(label, icon)
                            .arg(colour.rgba())
                            .arg(context.glass().isDark())
                            .arg(context.isRightToLeft())
                            .arg(badgeFont(context).key())
                            .arg(onGlass)
                            .arg(readableIcon);
    const QImage image = context.kit().shadows().layer(key, [&] {
      QImage pill(size, QImage::Format_ARGB32_Premultiplied);
      // A new QImage holds uninitialised memory, and the corners outside the rounded shape are
      // never painted, so they have to be cleared first.
      pill.fill(Qt::transparent);
      QPainter on(&pill);
      // Drawn at the origin with the size of `r`, so that equal pills in different places can use
      // the same image.
      paintDirect(on, QRectF(QPointF(0, 0), r.size()), context, label, colour, icon, onGlass,
                  readableIcon);
      return pill;
    });
    drawImageInBands(p, r.topLeft(), image);
    return;
  }
  paintDirect(p, r, context, label, colour, icon, onGlass, readableIcon);
}

void PillBadge::paintDirect(QPainter &p, const QRectF &r, const KitWidget &context,
                            const QString &label, const QColor &colour, const QString &icon,
                            bool onGlass, bool readableIcon) {
  // Inline callers go on drawing with this painter, so its pen, brush, font and hints are put back
  // at the end.
  p.save();
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
  const GlassPalette &glass = context.glass();
  // Tinted pill.
  p.setPen(Qt::NoPen);
  p.setBrush(tintOf(glass, colour));
  p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  // Dot or icon in the raw colour (or the label's).
  const QColor labelColour = labelColourOf(glass, colour, onGlass);
  const bool rtl = context.isRightToLeft();
  // `x` advances from the reading start as if the text ran left to right; fromReadingStart places
  // each part for the actual direction.
  double x = r.left() + tokens::size::badgeInsetX;
  if (icon.isEmpty()) {
    // The dot's box spans the full height only so that its centre falls on the pill's middle line;
    // StatusDot sets the drawn size itself.
    const QRectF dot(x, r.top(), tokens::size::dot, r.height());
    StatusDot::paint(p, fromReadingStart(dot, r, rtl).center(), colour, context.kit().shadows());
    x += tokens::size::dot;
  } else {
    context.kit().icons().paint(
        p, fromReadingStart(QRectF(x, r.top(), tokens::size::badgeIcon, r.height()), r, rtl), icon,
        tokens::size::badgeIcon, readableIcon ? labelColour : colour);
    x += tokens::size::badgeIcon;
  }
  x += leadGap(readableIcon);
  // Label, readable on the tint.
  const QFont font = badgeFont(context);
  // The label gets what is left before the far inset: in a 100 px pill with 10 px insets and `x`
  // at 25, that is 65 px. A longer label is elided to this width instead of running over the
  // rounded end.
  const QRectF text(x, r.top(), r.right() - tokens::size::badgeInsetX - x, r.height());
  p.setFont(font);
  p.setPen(labelColour);
  p.drawText(fromReadingStart(text, r, rtl),
             Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
             QFontMetricsF(font).elidedText(label, Qt::ElideRight, text.width()));
  p.restore();
}

StatusDot::StatusDot(const QColor &colour, QWidget *parent) : KitWidget(parent), m_colour(colour) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StatusDot::setColour(const QColor &colour) {
  m_colour = colour;
  update();
}

QSize StatusDot::sizeHint() const {
  // Any colour will do here, since only the extent of the glow is read.
  const QMarginsF room = shadowRoom(badgeGlowOf(Qt::black));
  // Opposite sides are added before rounding up, so no part of the glow is cut: margins of 4.3 px
  // each make 8.6, rounded to 9, and a 7 px dot asks for 16 px.
  return QSize(tokens::size::dot + qCeil(room.left() + room.right()),
               tokens::size::dot + qCeil(room.top() + room.bottom()));
}

void StatusDot::paint(QPainter &p, const QPointF &centre, const QColor &colour,
                      ShadowCache &shadows) {
  const double d = tokens::size::dot;
  // A 7 px dot centred on 10 spans 6.5 to 13.5, so the caller's painter should have antialiasing
  // on, as both callers here do.
  const QRectF dot(centre - QPointF(d / 2, d / 2), QSizeF(d, d));
  // Glow, then the dot.
  shadows.paint(p, dot, d / 2, badgeGlowOf(colour));
  // Pen and brush stay changed on return; a caller that draws on must set its own or save the
  // painter around the call.
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(dot);
}

void StatusDot::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p, QRectF(rect()).center(), m_colour, kit().shadows());
}
