#pragma once

#include "design/kit_widget.h"

class Pressable;

// Lays a hide-keyboard button over its content while an on-screen keyboard covers the bottom
// of the window. Desktop Qt reports no keyboard inset, so the owner passes it in; with 0 (the
// usual case on a desktop) nothing shows.
class KeyboardDismissOverlay : public KitWidget {
  Q_OBJECT
 public:
  explicit KeyboardDismissOverlay(QWidget *child, QWidget *parent = nullptr);

  void setBottomInset(double inset);
  // The translated label of the button.
  void setHideLabel(const QString &label);
  Pressable *hideButton() const { return m_button; }

 protected:
  void kitChanged() override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void place();

  QWidget *m_child;
  Pressable *m_button;
  double m_inset = 0;
};
