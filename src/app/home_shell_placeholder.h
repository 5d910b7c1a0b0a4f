#pragma once

#include "core/navigation/app_route.h"
#include "design/kit_widget.h"

#include <functional>

class QStackedLayout;
class QHBoxLayout;

// The signed-in frame until the real shell lands: a row of the tabs the user may open and
// the page of the selected one.
class HomeShellPlaceholder : public KitWidget {
  Q_OBJECT
 public:
  using TabAllowed = std::function<bool(AppRoute)>;
  explicit HomeShellPlaceholder(TabAllowed allowed, QWidget *parent = nullptr);

  AppRoute currentTab() const { return m_current; }
  // False when the tab's guard refuses it; the current tab stays.
  bool selectTab(AppRoute tab);

 private:
  TabAllowed m_allowed;
  QStackedLayout *m_pages;
  QList<AppRoute> m_tabs;
  AppRoute m_current = AppRoute::FloorRoute;
};
