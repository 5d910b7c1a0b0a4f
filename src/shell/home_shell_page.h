#pragma once

#include "core/navigation/app_route.h"
#include "design/kit_widget.h"

#include <QList>
#include <QMap>
#include <QPointer>

#include <functional>

class AmbientBackground;
class OfflineBanner;
class QStackedLayout;
class ShellLayout;
class StateScope;

// The signed-in frame: the tabs the user's rights and the feature flags allow, the active
// tab's page, the navigation for the window size, and above it the offline strip and the
// company-deletion banner. While the user may work the floor, items the kitchen marks ready
// raise a notice with the chime.
class HomeShellPage : public KitWidget {
  Q_OBJECT
 public:
  // Makes the page of a tab; the shell owns what it returns.
  using TabPageBuilder = std::function<QWidget *(AppRoute tab)>;

  HomeShellPage(StateScope &scope, TabPageBuilder builder, QWidget *parent = nullptr);
  ~HomeShellPage() override;

  const QList<AppRoute> &tabs() const { return m_tabs; }
  AppRoute currentTab() const { return m_tabs.value(m_active, AppRoute::ProfileRoute); }
  int activeIndex() const { return m_active; }
  // Shows a listed tab, building its page the first time; false for a tab not listed.
  bool selectTab(AppRoute tab);
  // The page of a tab once it was built.
  QWidget *tabPage(AppRoute tab) const { return m_pages.value(tab).data(); }

  // Puts the company-deletion banner into its slot, below the offline strip.
  void setCompanyDeletionBanner(QWidget *banner);
  QWidget *companyDeletionSlot() const { return m_deletionSlot; }

  ShellLayout *shellLayout() const { return m_layout; }
  OfflineBanner *offlineBanner() const { return m_offline; }

 private:
  void rebuild();
  void showActive();
  void onTapped(int index);

  StateScope &m_scope;
  TabPageBuilder m_builder;
  AmbientBackground *m_background;
  OfflineBanner *m_offline;
  QWidget *m_deletionSlot;
  ShellLayout *m_layout;
  QWidget *m_pageHost;
  QStackedLayout *m_stack;
  QList<AppRoute> m_tabs;
  int m_active = -1;
  QMap<AppRoute, QPointer<QWidget>> m_pages;
  bool m_floor = false;
};
