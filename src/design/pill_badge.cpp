#include "design/pill_badge.h"

#include "design/colour_math.h"
#include "design/reading_start.h"
#include "design/shadow_cache.h"
#include "design/tabular_text.h"

#include <QPainter>

namespace {

ShadowSpec badgeGlowOf(const QColor &colour) {
  return {withAlpha(colour, tokens::opacity::dotGlow), QPointF(), tokens::size::dotGlow, 0};
}

}  // namespace

PillBadge::PillBadge(const QString &label, const QColor &colour, QWidget *parent)
    : KitWidget(parent), m_label(label), m_colour(colour) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(label);
}

void PillBadge::setLabel(const QString &label) {
  m_label = label;
  setAccessibleName(label);
  updateGeometry();
  update();
}

void PillBadge::setColour(const QColor &colour) {
  m_colour = colour;
  m_tone = nullptr;
  update();
}

void PillBadge::setTone(QColor GlassPalette::*tone) {
  m_tone = tone;
  update();
}

QColor PillBadge::colour() const {
  return m_tone ? glass().*m_tone : m_colour;
}

void PillBadge::setIcon(const QString &icon) {
  m_icon = icon;
  updateGeometry();
  update();
}

QColor PillBadge::tintColour() const {
  return withAlpha(colour(),
                   glass().isDark() ? tokens::opacity::badgeDark : tokens::opacity::badgeLight);
}

QColor PillBadge::labelColour() const {
  // Measured on the strong glass, but badges also sit straight on the light ambient page,
  // whose warm blobs are darker than the glass: light labels keep a margin for them.
  const double ratio = glass().isDark() ? tokens::contrast::readable : tokens::contrast::badgeLight;
  return ensureContrast(colour(), compositeOver(tintColour(), glass().glassBase()), ratio);
}

QSize PillBadge::sizeHint() const {
  const QFont font = theme().font(TextRole::labelMedium, 0, 600);
  const QFontMetrics fm(font);
  const int lead = m_icon.isEmpty() ? tokens::size::dot : tokens::size::badgeIcon;
  return QSize(
      2 * tokens::size::badgeInsetX + lead + tokens::size::badgeGap + textWidth(font, m_label),
      2 * tokens::size::badgeInsetY + std::max(fm.height(), lead));
}

void PillBadge::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
  const QRectF r(rect());
  // Tinted pill.
  p.setPen(Qt::NoPen);
  p.setBrush(tintColour());
  p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  // Dot or icon in the raw colour.
  const bool rtl = isRightToLeft();
  double x = r.left() + tokens::size::badgeInsetX;
  if (m_icon.isEmpty()) {
    const QRectF dot(x, r.top(), tokens::size::dot, r.height());
    StatusDot::paint(p, fromReadingStart(dot, r, rtl).center(), colour(), kit().shadows());
    x += tokens::size::dot;
  } else {
    kit().icons().paint(
        p, fromReadingStart(QRectF(x, r.top(), tokens::size::badgeIcon, r.height()), r, rtl),
        m_icon, tokens::size::badgeIcon, colour());
    x += tokens::size::badgeIcon;
  }
  x += tokens::size::badgeGap;
  // Label, readable on the tint.
  const QFont font = theme().font(TextRole::labelMedium, 0, 600);
  const QRectF text(x, r.top(), r.right() - tokens::size::badgeInsetX - x, r.height());
  p.setFont(font);
  p.setPen(labelColour());
  p.drawText(fromReadingStart(text, r, rtl),
             Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
             QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, text.width()));
}

StatusDot::StatusDot(const QColor &colour, QWidget *parent) : KitWidget(parent), m_colour(colour) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StatusDot::setColour(const QColor &colour) {
  m_colour = colour;
  update();
}

QSize StatusDot::sizeHint() const {
  const QMarginsF room = shadowRoom(badgeGlowOf(Qt::black));
  return QSize(tokens::size::dot + qCeil(room.left() + room.right()),
               tokens::size::dot + qCeil(room.top() + room.bottom()));
}

void StatusDot::paint(QPainter &p, const QPointF &centre, const QColor &colour,
                      ShadowCache &shadows) {
  const double d = tokens::size::dot;
  const QRectF dot(centre - QPointF(d / 2, d / 2), QSizeF(d, d));
  // Glow, then the dot.
  shadows.paint(p, dot, d / 2, badgeGlowOf(colour));
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(dot);
}

void StatusDot::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p, QRectF(rect()).center(), m_colour, kit().shadows());
}
