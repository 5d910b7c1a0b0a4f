#include "design/kit_animation.h"

#include "design/kit_context.h"

#include <QWidget>

QEasingCurve cubicCurve(double x1, double y1, double x2, double y2) {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
  return curve;
}

KitAnimation::KitAnimation(QWidget *owner, double initial)
    : QObject(owner), m_owner(owner), m_value(initial), m_target(initial) {
  connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
    m_value = v.toDouble();
    m_owner->update();
    emit valueChanged(m_value);
  });
}

void KitAnimation::animateTo(double target, int durationMs, const QEasingCurve &curve,
                             Motion motion) {
  if (target == m_target && (isRunning() || m_value == target)) return;
  m_target = target;
  m_animation.stop();
  // A run that starts where it ends never reports a value, so whoever waits for the end would
  // wait for ever: it ends at once instead.
  const bool instant = durationMs <= 0 || m_value == target ||
                       (motion == Motion::decorative && reduceMotionOf(m_owner)) ||
                       !m_owner->isVisible();
  if (instant) {
    jumpTo(target);
    return;
  }
  m_animation.setStartValue(m_value);
  m_animation.setEndValue(target);
  m_animation.setDuration(durationMs);
  m_animation.setEasingCurve(curve);
  m_animation.start();
  // Reduced motion asked for while a decorative run goes on ends it at its target.
  disconnect(m_motionWatch);
  if (motion == Motion::decorative)
    m_motionWatch = connect(&KitContext::of(m_owner), &KitContext::changed, this, [this] {
      if (isRunning() && reduceMotionOf(m_owner)) jumpTo(m_target);
    });
}

void KitAnimation::jumpTo(double value) {
  m_animation.stop();
  disconnect(m_motionWatch);
  m_target = value;
  if (m_value == value) return;
  m_value = value;
  m_owner->update();
  emit valueChanged(m_value);
}
