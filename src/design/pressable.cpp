/*
 * Turns mouse, key, hover and focus events into taps and long presses, and animates a scale and an
 * opacity that paintEvent applies around the subclass's paintContent. Input handlers update the
 * pressed and hovered flags, and retarget derives the scale from them. Mouse releases and keys
 * both end in activate, which drops the tap while taps are off. A filter on the whole application
 * remembers whether a key or a pointer was used last, which decides the focus ring when the focus
 * reason alone does not.
 */
#include "design/pressable.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

namespace {

// Whether the user last moved through the window with the keyboard: focus that arrives for
// another reason (a sheet closing, a page opening) shows its ring only then.
class InputModality : public QObject {
 public:
  static InputModality &instance() {
    static auto *modality = [] {
      auto *m = new InputModality;
      // Installed on the application object, so it sees input meant for any widget, not just for
      // controls of this kind.
      QCoreApplication::instance()->installEventFilter(m);
      return m;
    }();
    return *modality;
  }
  bool keyboard() const { return m_keyboard; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        m_keyboard = true;
        break;
      case QEvent::MouseButtonPress:
      case QEvent::TouchBegin:
        m_keyboard = false;
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  InputModality() : QObject(QCoreApplication::instance()) {}
  bool m_keyboard = false;
};

const QEasingCurve &pressCurve() {
  static const QEasingCurve c = cubicCurve(0, 0, 0.58, 1);
  return c;
}

const QEasingCurve &springCurve() {
  // The last control value, 1.275, lies above 1, so the scale runs a little past its target before
  // it settles.
  static const QEasingCurve c = cubicCurve(0.175, 0.885, 0.32, 1.275);
  return c;
}

}  // namespace

Pressable::Pressable(QWidget *parent) : KitWidget(parent), m_scale(this, 1), m_opacity(this, 1) {
  // Called for its side effect: the filter has to be watching input before the first focus event
  // asks about it.
  InputModality::instance();
  setAttribute(Qt::WA_Hover);
  m_longPress.setSingleShot(true);
  m_longPress.setInterval(tokens::duration::longPress);
  connect(&m_longPress, &QTimer::timeout, this, [this] {
    // Long presses may have been turned off while the button was held.
    if (!m_longPressEnabled) return;
    // Tells the coming mouse release not to count as a tap as well.
    m_longPressFired = true;
    setPressed(false);
    emit longPressed();
  });
  setTapEnabled(true);
}

void Pressable::setInert(bool inert) {
  m_inert = inert;
  if (inert) m_accessibleRole = QAccessible::StaticText;
  // m_inert has to be set before this call, which reads it to choose full strength over the dimmed
  // opacity.
  setTapEnabled(!inert);
  if (inert) m_opacity.jumpTo(1.0);
}

void Pressable::setTapEnabled(bool enabled) {
  m_tapEnabled = enabled;
  setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
  setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (!enabled) {
    // Cleared directly and not through setPressed, because retarget runs below in any case.
    m_pressed = false;
    if (hasFocus()) clearFocus();
  }
  m_opacity.animateTo(enabled || m_inert ? 1.0 : tokens::opacity::disabled,
                      tokens::duration::release, QEasingCurve(QEasingCurve::Linear),
                      KitAnimation::Motion::essential);
  retarget();
  if (QAccessible::isActive()) {
    // The state passed here marks which flag changed, not its new value, so `disabled` is set both
    // when taps go on and when they go off.
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent ev(this, changed);
    QAccessible::updateAccessibility(&ev);
  }
}

void Pressable::setSemanticLabel(const QString &label) {
  setAccessibleName(label);
}

void Pressable::setAccessibleChecked(std::optional<bool> checked) {
  if (checked == m_accessibleChecked) return;
  // Becoming checkable is no change a reader hears; a new state of a checkable one is.
  const bool changed = m_accessibleChecked && checked;
  // Stored before the announcement, so a reader that asks back at once gets the new state. Going
  // from unset to true is silent; from true to false is announced.
  m_accessibleChecked = checked;
  if (changed) announceCheckedChange(this);
}

void Pressable::setAccessibleSelected(std::optional<bool> selected) {
  if (selected == m_accessibleSelected) return;
  const bool changed = m_accessibleSelected && selected;
  m_accessibleSelected = selected;
  if (changed) announceSelectedChange(this);
}

KitAccessibleTraits Pressable::accessibleTraits() const {
  KitAccessibleTraits traits;
  traits.role = m_accessibleRole;
  traits.checked = m_accessibleChecked;
  traits.selected = m_accessibleSelected;
  if (!m_inert) traits.actions = {QAccessibleActionInterface::pressAction()};
  return traits;
}

void Pressable::doAccessibleAction(const QString &name) {
  if (name == QAccessibleActionInterface::pressAction() && m_tapEnabled) emit tapped();
}

void Pressable::retarget() {
  const bool still = !m_tapEnabled || kit().accessibility().reduceMotion;
  // Stillness wins over a press, and a press over hover. Letting go with the pointer still over
  // the control therefore returns to the hover scale, not to 1.
  const double target = still       ? 1.0
                        : m_pressed ? m_pressedScale
                        : m_hovered ? tokens::scale::hover
                                    : 1.0;
  if (still) {
    m_scale.jumpTo(1.0);
  } else if (m_pressed) {
    m_scale.animateTo(target, tokens::duration::press, pressCurve());
  } else {
    m_scale.animateTo(target, tokens::duration::release, springCurve());
  }
}

void Pressable::kitChanged() {
  // Reduced motion may have just been switched on, in which case a running scale jumps to rest.
  retarget();
  KitWidget::kitChanged();
}

void Pressable::setPressed(bool pressed) {
  if (pressed == m_pressed) return;
  m_pressed = pressed;
  retarget();
}

void Pressable::activate() {
  if (!m_tapEnabled) return;
  emit tapped();
}

void Pressable::paintContent(QPainter &, const QRectF &) {}

QColor Pressable::focusRingColour() const {
  return glass().seed;
}

void Pressable::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
  const QRectF area = pressArea();
  // Scale around the centre and fade.
  p.setOpacity(m_opacity.value());
  const double s = m_scale.value();
  if (s != 1.0) {
    // Moving the centre to the origin and back keeps it fixed while scaling: at 0.98 around x =
    // 50, the edge at 0 lands on 1.
    p.translate(area.center());
    p.scale(s, s);
    p.translate(-area.center());
  }
  // Content.
  p.save();
  paintContent(p, area);
  p.restore();
  // Focus ring, over the content.
  if (m_focusShown) {
    const QRectF ring = area.adjusted(1, 1, -1, -1);
    // The radius is capped at half the shorter side: a 40 by 20 area leaves a 38 by 18 ring, so a
    // radius of 999 becomes 9 and gives a pill shape.
    const double r = std::min(m_focusRadius, std::min(ring.width(), ring.height()) / 2);
    p.setPen(QPen(focusRingColour(), tokens::size::focusRing));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(ring, r, r);
  }
}

void Pressable::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  m_longPressFired = false;
  // Started whether or not taps are on, so a control that only takes long presses still works.
  if (m_longPressEnabled) m_longPress.start();
  if (m_tapEnabled) setPressed(true);
  event->accept();
}

void Pressable::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  m_longPress.stop();
  // Read before setPressed clears it; a release counts as a tap only if the press was still held.
  const bool wasPressed = m_pressed;
  setPressed(false);
  if (!m_longPressFired && wasPressed && rect().contains(event->position().toPoint())) activate();
  event->accept();
}

void Pressable::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Select:
      // Holding the key down taps once. Repeats are still accepted, so they do not travel on to
      // the parent.
      if (!event->isAutoRepeat()) activate();
      event->accept();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void Pressable::focusInEvent(QFocusEvent *event) {
  const Qt::FocusReason r = event->reason();
  m_focusShown = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason ||
                 r == Qt::ShortcutFocusReason ||
                 (r != Qt::MouseFocusReason && InputModality::instance().keyboard());
  update();
  QWidget::focusInEvent(event);
}

void Pressable::focusOutEvent(QFocusEvent *event) {
  m_focusShown = false;
  update();
  QWidget::focusOutEvent(event);
}

void Pressable::enterEvent(QEnterEvent *event) {
  m_hovered = true;
  retarget();
  QWidget::enterEvent(event);
}

void Pressable::leaveEvent(QEvent *event) {
  m_hovered = false;
  m_longPress.stop();
  setPressed(false);
  // setPressed returns early when nothing was pressed, so the hover scale is released here.
  retarget();
  QWidget::leaveEvent(event);
}
