#pragma once

#include "shell/shell_navigation.h"

class ShellBrandHeader;
class ShellUserCard;

// The expanded navigation: a 232-wide glass column with the company's mark and name, the
// entries as rows, and the signed-in user at the foot.
class ShellSidebar : public ShellNavigation {
  Q_OBJECT
 public:
  explicit ShellSidebar(QWidget *parent = nullptr);

  ShellBrandHeader *header() const { return m_header; }
  ShellUserCard *footer() const { return m_footer; }

 private:
  ShellBrandHeader *m_header;
  ShellUserCard *m_footer;
};
