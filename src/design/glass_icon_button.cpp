/*
 * Paints one icon centred on a round background, on top of the press handling of its base class.
 * The surroundings are looked up at each paint, so the same button turns flat inside a bar and
 * glass outside it without being told. Setters only store a value and request a repaint, as the
 * size is fixed at construction.
 */
#include "design/glass_icon_button.h"

#include "design/glass_bar_scope.h"
#include "design/glass_painter.h"

#include <QPainter>

GlassIconButton::GlassIconButton(const QString &icon, const QString &tooltip, QWidget *parent,
                                 int size)
    : Pressable(parent), m_icon(icon), m_size(size) {
  setPressedScale(tokens::scale::button);
  setFocusRadius(size);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setTooltipText(tooltip);
}

void GlassIconButton::setIcon(const QString &icon) {
  m_icon = icon;
  update();
}

void GlassIconButton::setMirroredRightToLeft(bool mirrored) {
  m_mirroredRightToLeft = mirrored;
  update();
}

void GlassIconButton::setTooltipText(const QString &tooltip) {
  setToolTip(tooltip);
  // The button shows no text, so the tooltip also serves as its name for screen readers.
  setSemanticLabel(tooltip);
}

QSize GlassIconButton::sizeHint() const {
  return QSize(m_size, m_size);
}

QRectF GlassIconButton::pressArea() const {
  const QRectF r(rect());
  // The disc keeps its size and stays centred even if the widget is given more space.
  return QRectF(r.center() - QPointF(m_size / 2.0, m_size / 2.0), QSizeF(m_size, m_size));
}

void GlassIconButton::setIconColour(QColor GlassPalette::*token) {
  // Holds which palette member to read, not a colour, so the icon follows a change of palette;
  // null brings back the default choice.
  m_iconColour = token;
  update();
}

QColor GlassIconButton::iconColour() const {
  if (m_iconColour) return glass().*m_iconColour;
  return insideGlassBar(this) ? glass().accentText : glass().text;
}

void GlassIconButton::paintContent(QPainter &p, const QRectF &area) {
  const GlassPalette &pal = glass();
  const bool inBar = insideGlassBar(this);
  // Background: a flat wash in a bar, a glass disc elsewhere.
  if (inBar) {
    p.setPen(Qt::NoPen);
    p.setBrush(pal.accentWash());
    p.drawEllipse(area);
  } else {
    GlassStyle style;
    style.radius = m_size;
    style.blur = tokens::blur::control;
    style.shadow = false;
    paintGlass(p, area, style, pal, glassQualityOf(this), kit().shadows());
  }
  // Icon.
  const bool mirror = m_mirroredRightToLeft && isRightToLeft();
  if (mirror) {
    p.save();
    // Together these map x to twice the centre minus x: around a centre of 20, a point at 12 lands
    // on 28 and the icon stays in place.
    p.translate(area.center().x() * 2, 0);
    p.scale(-1, 1);
  }
  kit().icons().paint(p, area, m_icon, tokens::size::iconButtonIcon, iconColour());
  if (mirror) p.restore();
}
