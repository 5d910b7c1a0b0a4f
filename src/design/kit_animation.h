#pragma once

#include <QEasingCurve>
#include <QObject>
#include <QVariantAnimation>

class QWidget;

// A cubic-bezier easing curve from its two control points, as design tools write them.
QEasingCurve cubicCurve(double x1, double y1, double x2, double y2);

// One animated real that repaints its widget; every animation of the kit runs through it, so
// the platform's reduced-motion request is honoured in one place.
class KitAnimation : public QObject {
  Q_OBJECT
 public:
  // decorative motion drops to zero length under reduced motion; essential motion (a fade
  // that tells a state, a thumb that shows a selection) keeps its duration.
  enum class Motion { decorative, essential };

  explicit KitAnimation(QWidget *owner, double initial = 0);

  double value() const { return m_value; }
  double target() const { return m_target; }
  bool isRunning() const { return m_animation.state() == QAbstractAnimation::Running; }

  void animateTo(double target, int durationMs, const QEasingCurve &curve,
                 Motion motion = Motion::decorative);
  void jumpTo(double value);

 signals:
  void valueChanged(double value);

 private:
  QWidget *m_owner;
  QVariantAnimation m_animation;
  QMetaObject::Connection m_motionWatch;
  double m_value;
  double m_target;
};
