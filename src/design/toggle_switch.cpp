#include "design/toggle_switch.h"

#include "design/colour_math.h"
#include "design/image_bands.h"
#include "design/kit_accessible.h"
#include "design/kit_context.h"
#include "design/shadow_cache.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>

namespace {
constexpr int kWidth = 51;
constexpr int kHeight = 31;
constexpr double kKnobInset = 2;
constexpr double kOffTrackLight = 0.16;  // Share of the text colour in the off track.
constexpr double kOffTrackDark = 0.28;
constexpr double kKnobShadow = 0.25;
}  // namespace

ToggleSwitch::ToggleSwitch(bool checked, QWidget *parent)
    : KitWidget(parent), m_checked(checked), m_position(this, checked ? 1 : 0) {
  setObjectName(QStringLiteral("toggleSwitch"));
  // Focus by keyboard only, so the ring shows just in keyboard navigation.
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

KitAccessibleTraits ToggleSwitch::accessibleTraits() const {
  KitAccessibleTraits traits;
  traits.role = QAccessible::CheckBox;
  traits.checked = m_checked;
  traits.actions = {QAccessibleActionInterface::toggleAction()};
  return traits;
}

void ToggleSwitch::doAccessibleAction(const QString &name) {
  if (name == QAccessibleActionInterface::toggleAction()) request();
}

QSize ToggleSwitch::sizeHint() const {
  return {kWidth, kHeight};
}

void ToggleSwitch::setChecked(bool checked) {
  if (checked == m_checked) return;
  m_checked = checked;
  announceCheckedChange(this);
  // The knob tells the state, so it keeps sliding under reduced motion too.
  if (isVisible())
    m_position.animateTo(checked ? 1 : 0, tokens::duration::release, QEasingCurve::OutCubic,
                         KitAnimation::Motion::essential);
  else
    m_position.jumpTo(checked ? 1 : 0);
}

void ToggleSwitch::request() {
  emit toggled(!m_checked);
}

void ToggleSwitch::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) event->accept();
}

void ToggleSwitch::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  event->accept();
  if (rect().contains(event->position().toPoint())) request();
}

void ToggleSwitch::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter) {
    request();
    return;
  }
  KitWidget::keyPressEvent(event);
}

void ToggleSwitch::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const double t = m_position.value();
  const QRectF track = QRectF(0, 0, kWidth, kHeight)
                           .translated((width() - kWidth) / 2.0, (height() - kHeight) / 2.0);
  // At rest on whole pixels of a raster the switch is copied from a kept image: a list shows
  // one per row, each painted again on every frame.
  const bool raster = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
  const bool atRest = t == 0.0 || t == 1.0;
  if (raster && atRest && !hasFocus() && landsOnWholePixels(p) &&
      track.topLeft() == QPointF(track.topLeft().toPoint())) {
    const GlassPalette &pal = glass();
    // The kept image has room for the knob's shadow around the track.
    const int room = 8;
    const QString key = QStringLiteral("switch|%1|%2|%3|%4|%5")
                            .arg(t)
                            .arg(pal.text.rgba())
                            .arg(pal.accent.rgba())
                            .arg(layoutDirection() == Qt::RightToLeft)
                            .arg(pal.isDark());
    const QImage image = kit().shadows().layer(key, [&] {
      QImage kept(kWidth + 2 * room, kHeight + 2 * room, QImage::Format_ARGB32_Premultiplied);
      kept.fill(Qt::transparent);
      QPainter on(&kept);
      paintSwitch(on, QRectF(room, room, kWidth, kHeight), t);
      return kept;
    });
    drawImageInBands(p, track.topLeft() - QPointF(room, room), image);
    return;
  }
  paintSwitch(p, track, t);
}

void ToggleSwitch::paintSwitch(QPainter &p, const QRectF &track, double t) {
  p.setRenderHint(QPainter::Antialiasing);
  const GlassPalette &pal = glass();
  // Track: the muted text tint fading into the accent.
  const QColor off = withAlpha(pal.text, pal.isDark() ? kOffTrackDark : kOffTrackLight);
  p.setPen(Qt::NoPen);
  p.setBrush(lerpColour(off, pal.accent, t));
  p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
  // Knob with its soft shadow.
  const double knob = track.height() - 2 * kKnobInset;
  const double travel = t * (track.width() - knob - 2 * kKnobInset);
  // "On" sits at the end of the reading direction.
  const double x = layoutDirection() == Qt::RightToLeft ? track.right() - kKnobInset - knob - travel
                                                        : track.left() + kKnobInset + travel;
  const QRectF knobRect(x, track.top() + kKnobInset, knob, knob);
  kit().shadows().paint(p, knobRect, knob / 2,
                        {withAlpha(QColor(Qt::black), kKnobShadow), QPointF(0, 2), 4, 0});
  p.setBrush(QColor::fromRgba(tokens::colour::white));
  p.drawEllipse(knobRect);
  // Focus ring in keyboard navigation.
  if (hasFocus()) {
    p.setPen(QPen(pal.accent, tokens::size::focusRing));
    p.setBrush(Qt::NoBrush);
    const QRectF r = track.adjusted(1, 1, -1, -1);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  }
}
