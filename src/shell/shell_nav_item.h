#pragma once

#include <QString>

// One entry of the shell's navigation: its icon at rest, its icon when selected, its label.
struct ShellNavItem {
  QString icon;
  QString selectedIcon;
  QString label;

  bool operator==(const ShellNavItem &) const = default;
};
