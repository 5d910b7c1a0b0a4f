/*
 * Sizes and paints one navigation entry in three styles from a selected flag and an animation
 * value between 0 and 1. setSelected() flips the flag at once and lets the value follow: the flag
 * picks the icon and whether the bar shows a label, while the value blends the fill, the colours
 * and the bar entry's width. naturalSize() and the paint methods use the same tokens and fonts, so
 * a change to one needs the matching change in the other. The fit is applied outside both, as a
 * scale on the finished result.
 */
#include "shell/shell_nav_entry.h"

#include "design/colour_math.h"
#include "shell/shell_tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace ts = tokens::shell;

namespace {
QEasingCurve barCurve() {
  return cubicCurve(ts::barCurve[0], ts::barCurve[1], ts::barCurve[2], ts::barCurve[3]);
}
}  // namespace

ShellNavEntry::ShellNavEntry(ShellNavStyle style, const ShellNavItem &item, QWidget *parent)
    : Pressable(parent), m_style(style), m_item(item), m_selection(this, 0) {
  switch (style) {
    case ShellNavStyle::bar:
      setPressedScale(ts::bar::pressedScale);
      setFocusRadius(tokens::radius::pill);
      // Fixed both ways, so the layout follows the entry's own animated hint; the other two styles
      // take their width from the column.
      setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
      break;
    case ShellNavStyle::rail:
      setPressedScale(ts::rail::pressedScale);
      setFocusRadius(ts::rail::entryRadius);
      setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
      break;
    case ShellNavStyle::sidebar:
      setPressedScale(ts::sidebar::pressedScale);
      setFocusRadius(ts::rail::entryRadius);
      setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
      break;
  }
  setSemanticLabel(item.label);
  // The bar's entry grows with its label, so its size follows the animation.
  connect(&m_selection, &KitAnimation::valueChanged, this, [this] {
    // Rail and sidebar sizes don't depend on the animation, so those styles skip the layout pass.
    if (m_style == ShellNavStyle::bar) updateGeometry();
  });
}

void ShellNavEntry::setItem(const ShellNavItem &item) {
  // An unchanged item costs neither a layout nor a repaint, so the whole list can be passed again
  // freely.
  if (item == m_item) return;
  m_item = item;
  setSemanticLabel(item.label);
  updateGeometry();
  update();
}

void ShellNavEntry::setSelected(bool selected) {
  // Setting the same state again must not restart a running animation.
  if (selected == m_selected) return;
  m_selected = selected;
  const QEasingCurve curve =
      m_style == ShellNavStyle::bar ? barCurve() : QEasingCurve(QEasingCurve::Linear);
  m_selection.animateTo(selected ? 1 : 0, ts::selectMs, curve);
  update();
}

void ShellNavEntry::setFit(double fit) {
  // The fit has to be above zero: paintContent() divides by it, and qFuzzyCompare() compares
  // relatively, which says nothing useful against zero.
  if (qFuzzyCompare(fit, m_fit)) return;
  m_fit = fit;
  updateGeometry();
  update();
}

double ShellNavEntry::labelWidth() const {
  return QFontMetricsF(theme().font(TextRole::labelLarge)).horizontalAdvance(m_item.label);
}

QSizeF ShellNavEntry::naturalSize() const {
  const double t = m_selection.value();
  switch (m_style) {
    case ShellNavStyle::bar: {
      const double inset = ts::bar::inset + (ts::bar::insetSelected - ts::bar::inset) * t;
      // The label shows only while the entry is selected, growing in with the box.
      const double label = m_selected ? t * (ts::bar::labelGap + labelWidth()) : 0;
      return {2 * inset + ts::bar::icon + label, double(ts::bar::entryHeight)};
    }
    case ShellNavStyle::rail: {
      const QFontMetricsF fm(theme().font(TextRole::labelSmall, 0, QFont::DemiBold));
      // The width is fixed at 84 - 16 = 68, whatever the label; a longer label is elided when
      // painted.
      return {double(ts::rail::width - 2 * ts::rail::padX),
              2.0 * ts::rail::entryPadY + theme().iconSize + ts::rail::labelGap + fm.height()};
    }
    case ShellNavStyle::sidebar: {
      const QFontMetricsF fm(theme().font(TextRole::labelLarge));
      // The taller of icon and text sets the row: with text 20 high the icon's 21 wins, and the
      // entry is 22 + 21 = 43 high.
      const double row = std::max<double>(ts::sidebar::icon, fm.height());
      return {double(ts::sidebar::width - 2 * ts::sidebar::padding),
              2.0 * ts::sidebar::entryPadY + row};
    }
  }
  return {};
}

QSize ShellNavEntry::sizeHint() const {
  const QSizeF natural = naturalSize() * m_fit;
  // Rounded up so the scaled content is not cut: 127 at a fit of 0.9 is 114.3 and asks for 115.
  return QSize(qCeil(natural.width()), qCeil(natural.height()));
}

QSize ShellNavEntry::minimumSizeHint() const {
  // The rail and the sidebar give their entries whatever width they have.
  if (m_style == ShellNavStyle::bar) return sizeHint();
  // No minimum width, since the labels elide; the height must still hold the icon and the text.
  return QSize(0, sizeHint().height());
}

QColor ShellNavEntry::focusRingColour() const {
  // The selected entry is filled with the accent.
  return m_selected ? glass().onAccent : Pressable::focusRingColour();
}

void ShellNavEntry::paintContent(QPainter &p, const QRectF &area) {
  const double t = m_selection.value();
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  switch (m_style) {
    case ShellNavStyle::bar: {
      // Drawn at its natural size, then fitted into the bar as a whole.
      p.save();
      p.translate(area.topLeft());
      p.scale(m_fit, m_fit);
      // Dividing by the fit undoes the scale above, so paintBar() works in unscaled units: an area
      // 90 wide at a fit of 0.9 is painted as 100.
      paintBar(p, QRectF(QPointF(0, 0), area.size() / m_fit), t);
      p.restore();
      break;
    }
    case ShellNavStyle::rail:
      paintRail(p, area, t);
      break;
    case ShellNavStyle::sidebar:
      paintSidebar(p, area, t);
      break;
  }
}

void ShellNavEntry::paintBar(QPainter &p, const QRectF &box, double t) {
  const GlassPalette &pal = glass();
  // Selected fill.
  if (t > 0) {
    p.setPen(Qt::NoPen);
    // The animation scales the accent's own alpha instead of replacing it, so a translucent accent
    // of 0.8 is at 0.4 halfway and never gets denser than the theme has it.
    p.setBrush(withAlpha(pal.accent, pal.accent.alphaF() * t));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
  }
  // Icon at the start of the reading direction.
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // The same interpolation as in naturalSize(); if the two differed, the icon and label would
  // drift inside the box.
  const double inset = ts::bar::inset + (ts::bar::insetSelected - ts::bar::inset) * t;
  const QColor colour = lerpColour(pal.textSecondary, pal.onAccent, t);
  const QRectF icon(rtl ? box.right() - inset - ts::bar::icon : box.left() + inset, box.top(),
                    ts::bar::icon, box.height());
  kit().icons().paint(p, icon, m_selected ? m_item.selectedIcon : m_item.icon, ts::bar::icon,
                      colour);
  // Label, revealed as the box grows.
  if (!m_selected || t <= 0) return;
  // What the box has left after insets, icon and gap: at a width of 91 halfway through, 91 - 34 -
  // 23 - 8 = 26 of a label 60 wide. In the first moments the gap alone uses up the growth and the
  // result would be negative, hence the floor of zero.
  const double shown = std::max(0.0, box.width() - 2 * inset - ts::bar::icon - ts::bar::labelGap);
  // One pixel over the measured advance leaves slack for rounding; the clip, not this width,
  // decides how much is seen.
  const double width = labelWidth() + 1;
  const double x = rtl ? icon.left() - ts::bar::labelGap - width : icon.right() + ts::bar::labelGap;
  p.save();
  // The label is laid out at full width and only uncovered, so its text neither moves against the
  // icon nor changes as the box grows. Right to left, the uncovering starts at the right end,
  // which is next to the icon.
  p.setClipRect(
      QRectF(rtl ? icon.left() - ts::bar::labelGap - shown : x, box.top(), shown, box.height()));
  p.setFont(theme().font(TextRole::labelLarge));
  p.setPen(pal.onAccent);
  p.drawText(QRectF(x, box.top(), width, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
             m_item.label);
  p.restore();
}

void ShellNavEntry::paintRail(QPainter &p, const QRectF &box, double t) {
  const GlassPalette &pal = glass();
  // Selected fill.
  if (t > 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(pal.accent, pal.accent.alphaF() * t));
    p.drawRoundedRect(box, ts::rail::entryRadius, ts::rail::entryRadius);
  }
  const QColor colour = lerpColour(pal.textSecondary, pal.onAccent, t);
  const int iconSize = theme().iconSize;
  const QFont font = theme().font(TextRole::labelSmall, 0, QFont::DemiBold);
  const QFontMetricsF fm(font);
  // In an entry 68 wide this leaves 60 for the label before it is elided.
  const QRectF inner = box.adjusted(ts::rail::entryPadX, ts::rail::entryPadY, -ts::rail::entryPadX,
                                    -ts::rail::entryPadY);
  // Icon.
  kit().icons().paint(p, QRectF(inner.left(), inner.top(), inner.width(), iconSize),
                      m_selected ? m_item.selectedIcon : m_item.icon, iconSize, colour);
  // Label, one line.
  const QRectF label(inner.left(), inner.top() + iconSize + ts::rail::labelGap, inner.width(),
                     fm.height());
  p.setFont(font);
  p.setPen(colour);
  p.drawText(label, Qt::AlignHCenter | Qt::AlignVCenter,
             fm.elidedText(m_item.label, Qt::ElideRight, label.width()));
}

void ShellNavEntry::paintSidebar(QPainter &p, const QRectF &box, double t) {
  const GlassPalette &pal = glass();
  // Selected fill.
  if (t > 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(pal.accent, pal.accent.alphaF() * t));
    p.drawRoundedRect(box, ts::rail::entryRadius, ts::rail::entryRadius);
  }
  const QRectF inner = box.adjusted(ts::sidebar::entryPadX, ts::sidebar::entryPadY,
                                    -ts::sidebar::entryPadX, -ts::sidebar::entryPadY);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // Icon at the start.
  const QRectF icon(rtl ? inner.right() - ts::sidebar::icon : inner.left(), inner.top(),
                    ts::sidebar::icon, inner.height());
  kit().icons().paint(p, icon, m_selected ? m_item.selectedIcon : m_item.icon, ts::sidebar::icon,
                      lerpColour(pal.textSecondary, pal.onAccent, t));
  // Label filling the rest.
  const double used = ts::sidebar::icon + ts::sidebar::labelGap;
  // Icon and gap take 21 + 12 = 33. An entry 208 wide has 184 inside its padding, so the label
  // gets 151, cut from the side where the icon stands.
  const QRectF label = rtl ? inner.adjusted(0, 0, -used, 0) : inner.adjusted(used, 0, 0, 0);
  const QFont font = theme().font(TextRole::labelLarge);
  p.setFont(font);
  // At rest the label uses the primary text colour while the icon is secondary; both meet in the
  // same colour once selected.
  p.setPen(lerpColour(pal.text, pal.onAccent, t));
  p.drawText(label, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
             QFontMetricsF(font).elidedText(m_item.label, Qt::ElideRight, label.width()));
}
