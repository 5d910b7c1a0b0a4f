#pragma once

#include "design/kit_widget.h"
#include "design/window_class.h"
#include "shell/shell_nav_item.h"

#include <QList>

#include <optional>

class ShellBottomBar;
class ShellNavigation;
class ShellRail;
class ShellSidebar;

// The active tab's page with the navigation the window size calls for: the floating bottom
// bar over the page (compact), the rail beside it (medium) or the sidebar (expanded).
class ShellLayout : public KitWidget {
  Q_OBJECT
 public:
  explicit ShellLayout(QWidget *parent = nullptr);

  // The page area; the layout sizes it and keeps it under the floating bar.
  void setContent(QWidget *content);
  void setItems(const QList<ShellNavItem> &items, int activeIndex);
  void setCompanyName(const QString &name);
  // The sidebar's user card; none hides it.
  void setUser(const std::optional<std::pair<QString, QString>> &nameAndRole);

  WindowClass windowClass() const { return m_class; }
  // The navigation on screen now.
  ShellNavigation *navigation() const;
  ShellBottomBar *bottomBar() const { return m_bar; }
  ShellRail *rail() const { return m_rail; }
  ShellSidebar *sidebar() const { return m_sidebar; }

 signals:
  void selected(int index);

 protected:
  void resizeEvent(QResizeEvent *event) override;
  bool event(QEvent *event) override;

 private:
  void relayout();
  void placeBar();

  QWidget *m_content = nullptr;
  ShellBottomBar *m_bar;
  ShellRail *m_rail;
  ShellSidebar *m_sidebar;
  WindowClass m_class = WindowClass::compact;
};
