/*
 * Draws a pill holding an icon, label, trailing text, count and an optional child control, and
 * measures the same parts for its size hint. Setters change the content and ask for a new layout
 * and paint; painting then gives the label whatever width the other parts leave. The background
 * depends on selection and on the surrounding bar, and a change of selection fades from the look
 * saved just before it. Label measuring and shaping are cached because layout and painting repeat
 * them often.
 */
#include "design/glass_chip.h"

#include "core/i18n/local_digits.h"
#include "design/colour_math.h"
#include "design/glass_bar_scope.h"
#include "design/glass_painter.h"
#include "design/kit_context.h"
#include "design/line_metrics.h"
#include "design/shadow_cache.h"
#include "design/tabular_text.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

// The fade starts at its end, so a new chip paints its current look at once.
GlassChip::GlassChip(const QString &label, QWidget *parent) : Pressable(parent), m_fade(this, 1) {
  setPressedScale(tokens::scale::button);
  setFocusRadius(tokens::radius::pill);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleChecked(false);
  setLabel(label);
  m_from = look();
}

void GlassChip::nameForReaders() {
  // What the chip shows, in its order: the label, the count, the trailing text.
  QStringList parts{m_label};
  if (m_count) parts << countText();
  if (!m_trailing.isEmpty()) parts << m_trailing;
  setSemanticLabel(parts.join(u' '));
}

void GlassChip::setLabel(const QString &label) {
  m_label = label;
  nameForReaders();
  updateGeometry();
  update();
}

void GlassChip::setTrailing(const QString &trailing) {
  m_trailing = trailing;
  nameForReaders();
  updateGeometry();
  update();
}

void GlassChip::setEndControl(QWidget *control) {
  if (m_endControl) m_endControl->removeEventFilter(this);
  m_endControl = control;
  if (control) {
    control->setParent(this);
    control->installEventFilter(this);
    // Changing a widget's parent hides it, so it has to be shown again.
    control->show();
  }
  updateGeometry();
  placeEndControl();
  update();
}

QSize GlassChip::endControlSize() const {
  // isHidden() asks about the control's own state: it keeps its room even while the chip itself is
  // not on screen yet.
  if (!m_endControl || m_endControl->isHidden()) return {};
  return m_endControl->sizeHint().expandedTo(m_endControl->minimumSize());
}

// With a height of 32 and a control 20 wide and high, the inset is 6 and the room is the gap + 20
// + 6. Without a control it is the plain side inset, which makes both ends equal.
int GlassChip::endRoom(int height) const {
  const QSize control = endControlSize();
  if (control.isEmpty()) return tokens::size::chipInsetX;
  // As far from the pill's end as from its top and bottom, so the pill rounds it evenly.
  const int inset = std::max(0, (height - control.height()) / 2);
  return tokens::size::chipGap + control.width() + inset;
}

void GlassChip::placeEndControl() {
  const QSize control = endControlSize();
  if (control.isEmpty()) return;
  // Must match the inset in endRoom(), or the control would drift from the room the text leaves
  // for it. For a control taller than the chip the inset stops at 0, while its top goes negative
  // to keep it centred.
  const int inset = std::max(0, (height() - control.height()) / 2);
  const int x = layoutDirection() == Qt::RightToLeft ? inset : width() - inset - control.width();
  m_endControl->setGeometry(QRect(QPoint(x, (height() - control.height()) / 2), control));
}

bool GlassChip::eventFilter(QObject *watched, QEvent *event) {
  // The control can be shown or hidden by its owner without a call to the chip; these events are
  // how the chip learns that its width has changed.
  if (watched == m_endControl &&
      (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
    updateGeometry();
    placeEndControl();
    update();
  }
  return Pressable::eventFilter(watched, event);
}

void GlassChip::resizeEvent(QResizeEvent *event) {
  Pressable::resizeEvent(event);
  placeEndControl();
}

void GlassChip::changeEvent(QEvent *event) {
  Pressable::changeEvent(event);
  // Painting reads the direction afresh each time, but the child keeps its old geometry until it
  // is moved to the other end.
  if (event->type() == QEvent::LayoutDirectionChange) placeEndControl();
}

void GlassChip::setSelected(bool selected) {
  if (selected == m_selected) return;
  // Taken before m_selected changes, since look() depends on it; afterwards it would return the
  // new look and nothing would fade.
  m_from = look();
  m_selected = selected;
  setAccessibleChecked(selected);
  // The value rests at 1 after the last fade, so it has to go back to 0 for the new one to be
  // seen.
  m_fade.jumpTo(0);
  m_fade.animateTo(1, tokens::duration::release, QEasingCurve(QEasingCurve::Linear));
}

void GlassChip::setIcon(const QString &icon) {
  m_icon = icon;
  updateGeometry();
  update();
}

void GlassChip::setCount(std::optional<int> count) {
  m_count = count;
  nameForReaders();
  updateGeometry();
  update();
}

const QStaticText &GlassChip::shapedLabel(const QFont &font, double room) {
  // Text, font and room together decide the result, so a change in one of them shapes the label
  // again. The initial room of -1 never matches, as callers pass at least 0.
  if (m_shaped.room == room && m_shaped.source == m_label && m_shaped.font == font)
    return m_shaped.text;
  const QString shown = QFontMetricsF(font).elidedText(m_label, Qt::ElideRight, room);
  m_shaped = {m_label, font, room, shapedLine(shown, font)};
  return m_shaped.text;
}

int GlassChip::trailingWidth(const QFont &font) const {
  // The leading space is the gap to the label; it is measured here exactly as it is drawn later.
  return textWidth(font, u' ' + m_trailing);
}

QColor GlassChip::focusRingColour() const {
  return m_selected ? glass().onAccent : Pressable::focusRingColour();
}

GlassChip::Look GlassChip::look() const {
  // Selection comes first, so a selected chip looks the same inside and outside a bar.
  if (m_selected) return Look::selected;
  return insideGlassBar(this) ? Look::inBar : Look::glass;
}

QString GlassChip::countText() const {
  return m_count ? localNumber(*m_count, kit().moneyLocaleTag()) : QString();
}

QSize GlassChip::sizeHint() const {
  const QFont font = theme().font(TextRole::labelLarge);
  const QFontMetrics fm(font);
  // Measured once per text and font: a layout asks many times.
  if (m_measured.width < 0 || m_measured.source != m_label || m_measured.font != font)
    m_measured = {m_label, font, static_cast<int>(std::ceil(measureLine(font, m_label).width)) + 1};
  int w = m_measured.width;
  if (!m_icon.isEmpty()) w += tokens::size::chipIcon + tokens::size::chipGap;
  if (!m_trailing.isEmpty()) w += trailingWidth(font);
  if (m_count) w += tokens::size::chipGap + textWidth(font, countText());
  // An icon taller than the text sets the height, so adding one can make the chip higher.
  const int h = std::max(fm.height(), m_icon.isEmpty() ? 0 : tokens::size::chipIcon);
  const int height = h + 2 * tokens::size::chipInsetY;
  return QSize(w + tokens::size::chipInsetX + endRoom(height), height);
}

void GlassChip::paintBackground(QPainter &p, const QRectF &area, Look l) {
  const GlassPalette &pal = glass();
  const double r = area.height() / 2;
  // Flat fills at solid: the accent on a dark backdrop, or the faint wash in a bar, need the
  // outline that the glass look draws itself.
  const bool solid = glassQualityOf(this) == GlassQuality::solid;
  switch (l) {
    case Look::selected:
      paintRoundedFill(p, area, r, pal.accent, kit().shadows());
      if (solid) paintSolidEdge(p, area, r, pal.solidOutline());
      break;
    case Look::inBar:
      paintRoundedFill(p, area, r, withAlpha(pal.text, tokens::opacity::chipInBar),
                       kit().shadows());
      if (solid) paintSolidEdge(p, area, r, pal.solidOutline());
      break;
    case Look::glass: {
      GlassStyle style;
      style.radius = tokens::radius::pill;
      style.blur = tokens::blur::control;
      style.shadow = false;
      paintGlass(p, area, style, pal, glassQualityOf(this), kit().shadows());
      break;
    }
  }
}

void GlassChip::paintContent(QPainter &p, const QRectF &area) {
  const GlassPalette &pal = glass();
  // Background, cross-fading from the previous look.
  const Look now = look();
  // Equal looks are painted once at full strength; two partly transparent layers of the same fill
  // would let the backdrop show through midway.
  if (m_fade.value() < 1 && m_from != now) {
    p.save();
    // Multiplied into the painter's opacity, so dimming already in force is kept. At a fade value
    // of 0.25 the old look gets 0.75 of it and the new look 0.25.
    p.setOpacity(p.opacity() * (1 - m_fade.value()));
    paintBackground(p, area, m_from);
    p.restore();
    p.save();
    p.setOpacity(p.opacity() * m_fade.value());
    paintBackground(p, area, now);
    p.restore();
  } else {
    paintBackground(p, area, now);
  }
  // Icon, label and count in one hugging row, from the reading start.
  const QColor colour = m_selected ? pal.onAccent : pal.text;
  const QFont font = theme().font(TextRole::labelLarge);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // A box `width` wide at `x` from the start edge, mirrored in right-to-left.
  const auto box = [&](double x, double width) {
    // For an area from 0 to 100, a box 20 wide at x = 10 starts at 100 - 10 - 20 = 70 in
    // right-to-left, again 10 from its start edge.
    return QRectF(rtl ? area.left() + area.right() - x - width : x, area.top(), width,
                  area.height());
  };
  double x = area.left() + tokens::size::chipInsetX;
  if (!m_icon.isEmpty()) {
    kit().icons().paint(p, box(x, tokens::size::chipIcon), m_icon, tokens::size::chipIcon, colour);
    x += tokens::size::chipIcon + tokens::size::chipGap;
  }
  p.setFont(font);
  p.setPen(colour);
  const Qt::Alignment align = Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft);
  // What follows the label keeps its room; the label is elided into the rest.
  double after = m_trailing.isEmpty() ? 0 : trailingWidth(font);
  if (m_count) after += tokens::size::chipGap + textWidth(font, countText());
  const double end = area.right() - endRoom(height());
  // With the end at 120, 30 taken by what follows and x at 12, the label gets 78. In a very narrow
  // chip the room stops at 0 instead of going negative.
  const double room = std::max(0.0, end - after - x);
  const QStaticText &label = shapedLabel(font, room);
  const QSizeF labelSize = label.size();
  const QRectF labelBox = box(x, labelSize.width());
  p.drawStaticText(
      QPointF(labelBox.left(), labelBox.top() + (labelBox.height() - labelSize.height()) / 2),
      label);
  // Advances by the width drawn, not the room offered, so the trailing text and count sit right
  // behind a short label.
  x += labelSize.width();
  if (!m_trailing.isEmpty()) {
    p.drawText(box(x, trailingWidth(font)), align, u' ' + m_trailing);
    x += trailingWidth(font);
  }
  if (m_count) {
    x += tokens::size::chipGap;
    // The dimmed count still reads on the accent fill.
    p.setPen(m_selected
                 ? ensureContrast(
                       compositeOver(withAlpha(pal.onAccent, tokens::opacity::chipCountSelected),
                                     pal.accent),
                       pal.accent)
                 : pal.textMuted);
    p.drawText(box(x, std::max(0.0, area.right() - x)),
               Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), countText());
  }
}
