#pragma once

#include "shell/shell_navigation.h"

class QHBoxLayout;

// The compact navigation: a floating glass pill with the entries in a row, the selected one
// widened to show its label. A row wider than the window shrinks as a whole.
class ShellBottomBar : public ShellNavigation {
  Q_OBJECT
 public:
  explicit ShellBottomBar(QWidget *parent = nullptr);

  // Shrinks the entries so that the whole bar fits in `width`; never grows them.
  void fitInto(double width);
  double fit() const { return m_fit; }

 signals:
  // The entries changed size (a selection animating): the bar wants placing again.
  void naturalSizeChanged();

 protected:
  bool event(QEvent *event) override;
  void entriesChanged() override;

 private:
  double m_fit = 1;
  double m_available = 0;
};
