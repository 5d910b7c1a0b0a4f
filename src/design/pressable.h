#pragma once

#include "design/kit_accessible.h"
#include "design/kit_animation.h"
#include "design/kit_widget.h"

#include <QTimer>

// A control that can be tapped: scales on press and hover, shows a focus ring in keyboard
// navigation, dims when it cannot be tapped, and activates with Enter or Space. "Disabled"
// means no tap is wired; the widget itself stays enabled so a long press still arrives.
class Pressable : public KitWidget {
  Q_OBJECT
 public:
  explicit Pressable(QWidget *parent = nullptr);

  bool isTapEnabled() const { return m_tapEnabled; }
  void setTapEnabled(bool enabled);
  // Never tapped (a chip that only shows its text): takes no tap, focus or press, and is drawn
  // at full strength rather than dimmed like a control that cannot be used now.
  void setInert(bool inert);
  bool isInert() const { return m_inert; }
  void setLongPressEnabled(bool enabled) { m_longPressEnabled = enabled; }
  void setSemanticLabel(const QString &label);
  // What a reader calls the control (a button unless set) and, for one that can be checked,
  // its checked state; a change of state is announced.
  void setAccessibleRole(QAccessible::Role role) { m_accessibleRole = role; }
  void setAccessibleChecked(std::optional<bool> checked);
  void setAccessibleSelected(std::optional<bool> selected);

  KitAccessibleTraits accessibleTraits() const override;
  bool isAccessibleActionEnabled() const override { return m_tapEnabled; }
  void doAccessibleAction(const QString &name) override;
  void setFocusRadius(double radius) { m_focusRadius = radius; }
  void setPressedScale(double scale) { m_pressedScale = scale; }

  bool isPressed() const { return m_pressed; }
  bool isHovered() const { return m_hovered; }
  bool isFocusShown() const { return m_focusShown; }
  double scale() const { return m_scale.value(); }
  double contentOpacity() const { return m_opacity.value(); }
  // The part of the widget that is the control (the rest is room for its shadow).
  QRectF tapArea() const { return pressArea(); }

 signals:
  void tapped();
  void longPressed();

 protected:
  // The control's own drawing, already scaled and faded; `area` is the pressable shape.
  virtual void paintContent(QPainter &painter, const QRectF &area);
  // The shape the scale, the focus ring and the tap use; the whole widget unless a control
  // keeps room for its shadow around it.
  virtual QRectF pressArea() const { return QRectF(rect()); }
  // The ring's colour; a control filled with the accent gives one that reads on it.
  virtual QColor focusRingColour() const;

  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void kitChanged() override;

 private:
  void activate();
  void setPressed(bool pressed);
  void retarget();

  bool m_tapEnabled = true;
  bool m_inert = false;
  bool m_longPressEnabled = false;
  bool m_pressed = false;
  bool m_hovered = false;
  bool m_focusShown = false;
  bool m_longPressFired = false;
  double m_focusRadius = 0;
  double m_pressedScale = tokens::scale::button;
  QAccessible::Role m_accessibleRole = QAccessible::Button;
  std::optional<bool> m_accessibleChecked;
  std::optional<bool> m_accessibleSelected;
  KitAnimation m_scale;
  KitAnimation m_opacity;
  QTimer m_longPress;
};
