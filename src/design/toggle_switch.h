#pragma once

#include "design/kit_animation.h"
#include "design/kit_widget.h"

class QPainter;

// An on/off switch: a pill track in the accent colour while on, a white knob that slides
// across. A click or Space asks for the other value through `toggled`; the owner decides and
// sets it back with setChecked, so the switch always shows the state it is given.
class ToggleSwitch : public KitWidget {
  Q_OBJECT
 public:
  explicit ToggleSwitch(bool checked = false, QWidget *parent = nullptr);

  bool isChecked() const { return m_checked; }
  // Shows the value without asking anyone; slides when the switch is visible.
  void setChecked(bool checked);
  // Where the knob is: 0 off, 1 on (between while it slides).
  double knobPosition() const { return m_position.value(); }

  QSize sizeHint() const override;
  KitAccessibleTraits accessibleTraits() const override;
  void doAccessibleAction(const QString &name) override;

 signals:
  // The user moved the switch to `checked`.
  void toggled(bool checked);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void paintSwitch(QPainter &painter, const QRectF &track, double position);
  void request();

  bool m_checked;
  KitAnimation m_position;
};
