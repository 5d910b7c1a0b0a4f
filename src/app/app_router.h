#pragma once

#include "app/predicate_guard.h"
#include "core/navigation/navigator.h"
#include "models/app_user.h"
#include "models/permission.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

// The client's one router: the named routes with their guards, a stack of pages shown one
// at a time inside the host widget, and the kit's transition between them.
class AppRouter : public Navigator {
  Q_OBJECT
 public:
  using CurrentUser = std::function<std::optional<AppUser>()>;
  // Builds the page of a route; the router owns what it returns.
  using PageBuilder = std::function<QWidget *(AppRouter &, AppRoute, const RouteArgs &)>;

  struct RouteDefinition {
    AppRoute route;
    QString path;  // Empty: reached by name only.
    std::optional<PredicateGuard> guard;
    std::optional<AppRoute> parent;  // The tabs sit under HomeShellRoute.
  };

  // `host` shows the pages and owns the router; Esc and the mouse back button inside it pop.
  AppRouter(CurrentUser currentUser, PageBuilder builder, QWidget *host);
  ~AppRouter() override;

  bool push(AppRoute route, const RouteArgs &args = {}) override;
  bool pop() override;
  void popToFirst() override;
  void replaceStack(const QList<AppRoute> &routes) override;
  AppRoute topRoute() const override;

  QList<AppRoute> stack() const override;
  QWidget *topPage() const;
  // Every page the host holds, those on their way out included.
  QList<QWidget *> stackPages() const;
  // Whether the guard of `route` (and of its parent) admits the navigation now.
  bool admits(AppRoute route) const;
  const QList<RouteDefinition> &routes() const { return m_routes; }
  const RouteDefinition &definition(AppRoute route) const;

  // The three predicates the guards are made of; false while nobody is signed in.
  bool canAccess(Permission permission) const;
  bool isOwner() const;
  bool isOwnerOrManager() const;

  // Length of the page transition; 0 while the platform asks for reduced motion.
  int transitionMs() const;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  struct Entry {
    AppRoute route;
    RouteArgs args;
    QPointer<QWidget> page;
  };
  bool argsFit(AppRoute route, const RouteArgs &args) const;
  QWidget *makePage(AppRoute route, const RouteArgs &args);
  void showTop(QWidget *previous);
  bool selectShellTab(AppRoute tab);

  QWidget *m_host;
  CurrentUser m_currentUser;
  PageBuilder m_builder;
  QList<RouteDefinition> m_routes;
  QList<Entry> m_stack;
  QPointer<QWidget> m_transition;
};
