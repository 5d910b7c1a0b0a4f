#pragma once

#include "shell/shell_navigation.h"

class ShellBrandHeader;

// The medium navigation: an 84-wide glass column with the company mark on top and the
// entries below it, icon over label.
class ShellRail : public ShellNavigation {
  Q_OBJECT
 public:
  explicit ShellRail(QWidget *parent = nullptr);

  ShellBrandHeader *header() const { return m_header; }

 private:
  ShellBrandHeader *m_header;
};
