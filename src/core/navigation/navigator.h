#pragma once

#include "core/navigation/app_route.h"
#include "core/navigation/route_args.h"

#include <QList>
#include <QObject>

class QWidget;

// What screens need of the router: push a named route, pop, replace the stack, read the
// top. The router of the window implements it; a screen finds it through its ancestors,
// as a page finds the router it was built in.
class Navigator : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // False when a guard refused the route: nothing was pushed and nothing is shown.
  virtual bool push(AppRoute route, const RouteArgs &args = {}) = 0;
  // False on the first route of the stack, which stays.
  virtual bool pop() = 0;
  // Back to the first route of the stack without asking the pages' leave guards: the app's
  // own return after finished work, which must neither ask nor throw away what a page holds.
  virtual void popToFirst() = 0;
  virtual void replaceStack(const QList<AppRoute> &routes) = 0;
  virtual AppRoute topRoute() const = 0;
  // The routes from the first to the top; empty where a navigator does not tell.
  virtual QList<AppRoute> stack() const { return {}; }

  // The navigator that serves `widget`: the nearest ancestor (or the widget itself) that
  // owns one as a direct child object; none when the widget is not inside a router.
  static Navigator *of(const QWidget *widget);

 signals:
  void stackChanged();
};
