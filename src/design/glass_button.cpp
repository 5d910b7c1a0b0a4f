#include "design/glass_button.h"

#include "design/colour_math.h"
#include "design/glass_bar_scope.h"
#include "design/glass_icons.h"
#include "design/glass_painter.h"
#include "design/reading_start.h"
#include "design/tabular_text.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The glow of primary and danger buttons; its room is kept by every variant so buttons of
// different variants line up.
ShadowSpec glowOf(const QColor &colour) {
  return {withAlpha(colour, tokens::opacity::buttonShadow), QPointF(0, 8), 18, -6};
}

// The same room above as below, so a button centred in a row lines up with its neighbours.
QMarginsF glowRoom() {
  const QMarginsF room = shadowRoom(glowOf(Qt::black));
  const double vertical = std::max(room.top(), room.bottom());
  return QMarginsF(room.left(), vertical, room.right(), vertical);
}

QLinearGradient pillGradient(const QRectF &r, const QColor &base) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, lerpColour(base, Qt::white, tokens::opacity::buttonHighlight));
  g.setColorAt(1, base);
  return g;
}

// The danger fill: dark enough that white reads on the lighter top of its gradient too.
QColor dangerFill() {
  const double h = tokens::opacity::buttonHighlight;
  const QColor top =
      ensureContrast(lerpColour(QColor::fromRgba(tokens::colour::danger), Qt::white, h), Qt::white);
  // The base the gradient lightens into that top.
  const auto base = [h](int channel) {
    return std::clamp(int(std::lround((channel - 255 * h) / (1 - h))), 0, 255);
  };
  return QColor(base(top.red()), base(top.green()), base(top.blue()));
}

}  // namespace

GlassButton::GlassButton(const QString &label, GlassButtonVariant variant, QWidget *parent)
    : Pressable(parent), m_variant(variant) {
  setPressedScale(tokens::scale::button);
  setFocusRadius(tokens::radius::pill);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setLabel(label);
}

void GlassButton::setLabel(const QString &label) {
  m_label = label;
  setSemanticLabel(label);
  updateGeometry();
  update();
}

void GlassButton::setIcon(const QString &icon) {
  m_icon = icon;
  updateGeometry();
  update();
}

void GlassButton::setVariant(GlassButtonVariant variant) {
  m_variant = variant;
  update();
}

void GlassButton::setExpand(bool expand) {
  m_expand = expand;
  setSizePolicy(expand ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
  updateGeometry();
}

void GlassButton::setLarge(bool large) {
  m_large = large;
  updateGeometry();
  update();
}

QFont GlassButton::labelFont() const {
  return theme().font(TextRole::labelLarge,
                      m_large ? tokens::size::buttonFontLarge : tokens::size::buttonFont);
}

QSize GlassButton::sizeHint() const {
  const QMarginsF room = glowRoom();
  const int inset = m_large ? tokens::size::buttonInsetLarge : tokens::size::buttonInset;
  const int iconPart = m_icon.isEmpty() ? 0 : tokens::size::buttonIcon + tokens::size::buttonGap;
  const int text = textWidth(labelFont(), m_label);
  const int h = m_large ? tokens::size::buttonLarge : tokens::size::button;
  return QSize(2 * inset + iconPart + text + qCeil(room.left() + room.right()),
               h + qCeil(room.top() + room.bottom()));
}

QSize GlassButton::minimumSizeHint() const {
  const QSize hint = sizeHint();
  return QSize(std::min(hint.width(), hint.height() * 2), hint.height());
}

QColor GlassButton::focusRingColour() const {
  // On a filled button the ring takes the content's colour, which reads on the fill.
  if (m_variant == GlassButtonVariant::primary || m_variant == GlassButtonVariant::danger)
    return contentColour();
  return Pressable::focusRingColour();
}

QRectF GlassButton::pressArea() const {
  return QRectF(rect()) - glowRoom();
}

QColor GlassButton::contentColour() const {
  const GlassPalette &p = glass();
  switch (m_variant) {
    case GlassButtonVariant::primary:
      return p.onAccent;
    case GlassButtonVariant::glass:
      return insideGlassBar(this) ? p.accentText : p.text;
    case GlassButtonVariant::ghost:
      return p.accentText;
    case GlassButtonVariant::danger:
      return Qt::white;
    case GlassButtonVariant::dangerText:
      return p.readable(QColor::fromRgba(tokens::colour::danger));
  }
  return p.text;
}

std::optional<ShadowSpec> GlassButton::glow() const {
  switch (m_variant) {
    case GlassButtonVariant::primary:
      return glowOf(glass().seed);
    case GlassButtonVariant::danger:
      return glowOf(QColor::fromRgba(tokens::colour::danger));
    default:
      return std::nullopt;
  }
}

void GlassButton::resizeEvent(QResizeEvent *event) {
  Pressable::resizeEvent(event);
  // Sized before the window's first frame (the sign-in button), its glow is blurred on a worker
  // while the window lays itself out and fills its backdrop.
  ShadowCache &shadows = kit().shadows();
  if (!shadows.preparesShadows()) return;
  if (const std::optional<ShadowSpec> spec = glow()) {
    const QRectF area = pressArea();
    shadows.prepareShadow(area.size(), area.height() / 2, *spec, devicePixelRatioF());
  }
}

void GlassButton::paintContent(QPainter &p, const QRectF &area) {
  const GlassPalette &pal = glass();
  const double radius = area.height() / 2;
  // Background of the variant.
  switch (m_variant) {
    case GlassButtonVariant::primary:
      kit().shadows().paint(p, area, radius, *glow());
      p.setPen(Qt::NoPen);
      p.setBrush(pillGradient(area, pal.accent));
      p.drawRoundedRect(area, radius, radius);
      break;
    case GlassButtonVariant::danger: {
      kit().shadows().paint(p, area, radius, *glow());
      p.setPen(Qt::NoPen);
      p.setBrush(pillGradient(area, dangerFill()));
      p.drawRoundedRect(area, radius, radius);
      break;
    }
    case GlassButtonVariant::glass:
      if (insideGlassBar(this)) {
        p.setPen(Qt::NoPen);
        p.setBrush(pal.accentWash());
        p.drawRoundedRect(area, radius, radius);
      } else {
        GlassStyle style;
        style.radius = tokens::radius::pill;
        style.blur = tokens::blur::control;
        paintGlass(p, area, style, pal, glassQualityOf(this), kit().shadows());
      }
      break;
    case GlassButtonVariant::ghost:
    case GlassButtonVariant::dangerText:
      break;
  }
  // At solid a flat fill may lie on the backdrop's blob of the same hue (the accent on the seed's
  // own warmth): the outline keeps the button apart. The glass look draws its own.
  const bool filled = m_variant == GlassButtonVariant::primary ||
                      m_variant == GlassButtonVariant::danger ||
                      (m_variant == GlassButtonVariant::glass && insideGlassBar(this));
  if (filled && glassQualityOf(this) == GlassQuality::solid)
    paintSolidEdge(p, area, radius, pal.solidOutline());
  // Icon and label, centred, the label cut with an ellipsis when short of room.
  const QColor colour = contentColour();
  const int inset = m_large ? tokens::size::buttonInsetLarge : tokens::size::buttonInset;
  const QRectF inner = area.adjusted(inset, 0, -inset, 0);
  const QFont font = labelFont();
  const QFontMetricsF fm(font);
  const double iconPart = m_icon.isEmpty() ? 0 : tokens::size::buttonIcon + tokens::size::buttonGap;
  const QString text =
      fm.elidedText(m_label, Qt::ElideRight, std::max(0.0, inner.width() - iconPart));
  const double contentWidth = iconPart + fm.horizontalAdvance(text);
  double x = inner.center().x() - contentWidth / 2;
  const bool rtl = isRightToLeft();
  if (!m_icon.isEmpty()) {
    const QRectF box =
        fromReadingStart(QRectF(x, area.top(), tokens::size::buttonIcon, area.height()), area, rtl);
    const bool mirror = rtl && GlassIcons::pointsAlongReading(m_icon);
    if (mirror) {
      p.save();
      p.translate(box.center().x() * 2, 0);
      p.scale(-1, 1);
    }
    kit().icons().paint(p, box, m_icon, tokens::size::buttonIcon, colour);
    if (mirror) p.restore();
    x += iconPart;
  }
  p.setFont(font);
  p.setPen(colour);
  p.drawText(fromReadingStart(QRectF(x, area.top(), contentWidth - iconPart + 1, area.height()),
                              area, rtl),
             Qt::AlignHCenter | Qt::AlignVCenter, text);
}
