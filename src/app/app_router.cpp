/*
 * Keeps a stack of routes, each with a page widget that is a child of the host, and shows the top
 * one. A navigation first passes the route's guard, then changes m_stack and calls showTop with
 * the page that was on top before. That page has to be alive until showTop returns, because the
 * transition starts from a picture of it, so it is given to deleteLater() only afterwards.
 * stackChanged comes last, when stack and screen agree again.
 */
#include "app/app_router.h"

#include "core/navigation/leave_guard.h"
#include "design/design_tokens.h"
#include "design/kit_context.h"
#include "design/route_transition.h"
#include "shell/home_shell_page.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QWidget>

// Fills the route table, hooks up the ways back and shows the splash page. The guards hold `this`
// and ask for the current user at the moment of a navigation, so they follow a sign-in or sign-out
// without being rebuilt.
AppRouter::AppRouter(CurrentUser currentUser, PageBuilder builder, QWidget *host)
    : Navigator(host),
      m_host(host),
      m_currentUser(std::move(currentUser)),
      m_builder(std::move(builder)) {
  const auto access = [this](Permission p) {
    return PredicateGuard([this, p] { return canAccess(p); });
  };
  const PredicateGuard owner([this] { return isOwner(); });
  const PredicateGuard ownerOrManager([this] { return isOwnerOrManager(); });
  // Not the plain reverse of `owner`: with nobody signed in isOwner() is false, and its negation
  // would admit.
  const PredicateGuard notOwner([this] {
    const std::optional<AppUser> user = m_currentUser();
    return user && user->role() != Role::owner;
  });
  const PredicateGuard receivables([this] {
    return canAccess(Permission::billsClose) || canAccess(Permission::history) ||
           canAccess(Permission::reports);
  });
  const std::optional<AppRoute> shell = AppRoute::HomeShellRoute;
  // The rows have to stand in the order of the AppRoute values, because definition() uses the
  // value as an index. A new route needs its row at the matching place.
  m_routes = {
      {AppRoute::SplashRoute, {}, std::nullopt, std::nullopt},
      {AppRoute::LoginRoute, {}, std::nullopt, std::nullopt},
      {AppRoute::ChangePasswordRoute, {}, std::nullopt, std::nullopt},
      {AppRoute::TotpRoute, {}, std::nullopt, std::nullopt},
      {AppRoute::HomeShellRoute, {}, std::nullopt, std::nullopt},
      {AppRoute::OrderRoute, QStringLiteral("/tables/:tableId/order"), access(Permission::floor),
       std::nullopt},
      {AppRoute::BillRoute, QStringLiteral("/tables/:tableId/bill"), access(Permission::floor),
       std::nullopt},
      {AppRoute::StaffRoute, QStringLiteral("/staff"), access(Permission::staffManage),
       std::nullopt},
      {AppRoute::ActivityRoute, QStringLiteral("/activity"), access(Permission::audit),
       std::nullopt},
      {AppRoute::TablesAdminRoute, QStringLiteral("/tables-admin"),
       access(Permission::tablesManage), std::nullopt},
      {AppRoute::HistoryRoute, QStringLiteral("/history"), access(Permission::history),
       std::nullopt},
      {AppRoute::ReviewsRoute, QStringLiteral("/reviews"), access(Permission::reviews),
       std::nullopt},
      {AppRoute::SecurityRoute, QStringLiteral("/security"), ownerOrManager, std::nullopt},
      {AppRoute::BranchesRoute, QStringLiteral("/branches"), owner, std::nullopt},
      {AppRoute::DeleteAccountRoute, QStringLiteral("/delete-account"), notOwner, std::nullopt},
      {AppRoute::DeleteCompanyRoute, QStringLiteral("/delete-company"), owner, std::nullopt},
      {AppRoute::BusinessSettingsRoute, QStringLiteral("/settings"),
       access(Permission::settingsPayments), std::nullopt},
      {AppRoute::ReceivablesRoute, QStringLiteral("/receivables"), receivables, std::nullopt},
      {AppRoute::FloorRoute, {}, std::nullopt, shell},
      {AppRoute::MenuRoute, {}, access(Permission::menuManage), shell},
      {AppRoute::ReportsRoute, {}, access(Permission::reports), shell},
      {AppRoute::KitchenRoute, {}, access(Permission::kitchen), shell},
      {AppRoute::ProfileRoute, {}, std::nullopt, shell},
  };

  // Checks that order in debug builds; Q_ASSERT is normally compiled out of release builds.
  for (qsizetype i = 0; i < m_routes.size(); ++i)
    Q_ASSERT(m_routes[i].route == static_cast<AppRoute>(i));

  // A desktop window has no system back: Esc and the mouse's back button pop.
  auto *back = new QShortcut(QKeySequence(Qt::Key_Escape), host);
  // Esc counts while the focus is on the host or a widget inside it, and is left to others
  // elsewhere in the window.
  back->setContext(Qt::WidgetWithChildrenShortcut);
  connect(back, &QShortcut::activated, this, [this] { pop(); });
  host->installEventFilter(this);
  // A filter on the host alone would miss presses on the widgets inside it, since those are
  // delivered to the child first. The application's filter sees them before the child does.
  qApp->installEventFilter(this);

  // Has to stay last: it reads the finished table and calls the builder before this constructor
  // has returned.
  replaceStack({AppRoute::SplashRoute});
}

AppRouter::~AppRouter() {
  // Done before the members are destroyed, so that no event reaches the filter while they go.
  qApp->removeEventFilter(this);
}

const AppRouter::RouteDefinition &AppRouter::definition(AppRoute route) const {
  return m_routes[static_cast<qsizetype>(route)];
}

bool AppRouter::canAccess(Permission permission) const {
  const std::optional<AppUser> user = m_currentUser();
  return user && user->hasPermission(permission);
}

bool AppRouter::isOwner() const {
  const std::optional<AppUser> user = m_currentUser();
  return user && user->role() == Role::owner;
}

bool AppRouter::isOwnerOrManager() const {
  const std::optional<AppUser> user = m_currentUser();
  return user && (user->role() == Role::owner || user->role() == Role::manager);
}

// The parent is asked first, then the route's own guard. The menu tab needs the shell to be
// admitted and then the menuManage permission; the floor tab has no guard and its parent has none
// either, so it is admitted even without a user.
bool AppRouter::admits(AppRoute route) const {
  const RouteDefinition &entry = definition(route);
  if (entry.parent && !admits(*entry.parent)) return false;
  return !entry.guard || entry.guard->allows();
}

// Empty arguments are a std::monostate, which fits every route but the order and bill ones. This
// is what keeps those two out of replaceStack.
bool AppRouter::argsFit(AppRoute route, const RouteArgs &args) const {
  switch (route) {
    case AppRoute::OrderRoute:
      return std::holds_alternative<OrderRouteArgs>(args);
    case AppRoute::BillRoute:
      return std::holds_alternative<BillRouteArgs>(args);
    default:
      return std::holds_alternative<std::monostate>(args);
  }
}

QWidget *AppRouter::makePage(AppRoute route, const RouteArgs &args) {
  QWidget *page = m_builder ? m_builder(*this, route, args) : nullptr;
  // A route without a page shows an empty box.
  if (!page) page = new QWidget;
  // Gives the page to the host, which owns it from here on. It stays hidden until showTop picks
  // it, so pages lower in a new stack do not flash up.
  page->setParent(m_host);
  page->setGeometry(m_host->rect());
  page->hide();
  return page;
}

bool AppRouter::push(AppRoute route, const RouteArgs &args) {
  if (!argsFit(route, args)) {
    qWarning("AppRouter: %s needs its own argument record", qPrintable(routeName(route)));
    return false;
  }
  if (!admits(route)) return false;
  // Comes after the guard check, so choosing a tab needs the same permission as any other push.
  if (isShellTab(route)) return selectShellTab(route);
  QWidget *previous = topPage();
  m_stack.append({route, args, makePage(route, args)});
  showTop(previous);
  emit stackChanged();
  return true;
}

bool AppRouter::selectShellTab(AppRoute tab) {
  // A tab opens inside the shell: the pages over it go, the shell shows the tab.
  qsizetype shellAt = -1;
  for (qsizetype i = m_stack.size() - 1; i >= 0; --i)
    if (m_stack[i].route == AppRoute::HomeShellRoute) {
      shellAt = i;
      break;
    }
  QWidget *previous = topPage();
  if (shellAt < 0) {
    m_stack.append({AppRoute::HomeShellRoute, {}, makePage(AppRoute::HomeShellRoute, {})});
    shellAt = m_stack.size() - 1;
  }
  // With shell, staff and activity on the stack, both upper pages go. Activity was on top, so its
  // deletion waits until showTop has used it, while staff can go at once. With the shell already
  // on top the loop does nothing and the tab changes without a page transition.
  while (m_stack.size() > shellAt + 1) {
    QPointer<QWidget> page = m_stack.takeLast().page;
    if (page && page != previous) page->deleteLater();
  }
  if (auto *shell = qobject_cast<HomeShellPage *>(m_stack.last().page.data()))
    shell->selectTab(tab);
  if (previous != topPage()) {
    showTop(previous);
    if (previous) previous->deleteLater();
  }
  emit stackChanged();
  return true;
}

// The lowest page stays, so the host is not left empty. The top page may refuse through
// LeaveGuard; popToFirst and replaceStack do not ask it.
bool AppRouter::pop() {
  if (m_stack.size() <= 1) return false;
  if (auto *guard = dynamic_cast<LeaveGuard *>(m_stack.last().page.data()))
    if (!guard->mayLeave()) return false;
  // Taken off first, so that showTop finds the page beneath as the new top.
  Entry gone = m_stack.takeLast();
  showTop(gone.page);
  if (gone.page) gone.page->deleteLater();
  emit stackChanged();
  return true;
}

void AppRouter::popToFirst() {
  if (m_stack.size() <= 1) return;
  QWidget *previous = topPage();
  QList<QPointer<QWidget>> gone;
  while (m_stack.size() > 1) gone << m_stack.takeLast().page;
  showTop(previous);
  for (const QPointer<QWidget> &page : gone)
    if (page) page->deleteLater();
  emit stackChanged();
}

// All the routes are checked before anything is touched, so one refused route leaves the old stack
// as it was. Tabs are passed over when the pages are made, because the shell holds them.
void AppRouter::replaceStack(const QList<AppRoute> &routes) {
  if (routes.isEmpty()) return;
  // The table pages are built only with their table, which a bare route list lacks.
  for (AppRoute route : routes)
    if (!admits(route) || !argsFit(route, {})) return;
  QWidget *previous = topPage();
  QList<Entry> old = std::exchange(m_stack, {});
  for (AppRoute route : routes) {
    if (isShellTab(route)) continue;
    m_stack.append({route, {}, makePage(route, {})});
  }
  showTop(previous);
  for (const Entry &entry : old)
    if (entry.page) entry.page->deleteLater();
  emit stackChanged();
}

AppRoute AppRouter::topRoute() const {
  return m_stack.isEmpty() ? AppRoute::SplashRoute : m_stack.last().route;
}

QList<AppRoute> AppRouter::stack() const {
  QList<AppRoute> routes;
  for (const Entry &entry : m_stack) routes << entry.route;
  return routes;
}

QWidget *AppRouter::topPage() const {
  return m_stack.isEmpty() ? nullptr : m_stack.last().page.data();
}

// Asks the host and not m_stack, because a page taken off the stack remains a child until its
// deferred deletion.
QList<QWidget *> AppRouter::stackPages() const {
  return m_host->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

int AppRouter::transitionMs() const {
  return reduceMotionOf(m_host) ? 0 : tokens::duration::route;
}

// Brings the top page forward, with a transition if there was another page, motion is allowed and
// the host is visible. Otherwise the pages are switched at once.
void AppRouter::showTop(QWidget *previous) {
  QWidget *next = topPage();
  if (!next) return;
  next->setGeometry(m_host->rect());
  const int duration = transitionMs();
  // A navigation during a running transition cuts it short; the QPointer then becomes null by
  // itself.
  if (m_transition) delete m_transition.data();
  if (previous && previous != next && duration > 0 && m_host->isVisible()) {
    // The picture is taken while the old page is still shown, so that page can be hidden and
    // deleted while the transition plays.
    const QPixmap outgoing = previous->grab();
    next->show();
    auto *transition = new RouteTransition(outgoing, next, m_host);
    transition->setGeometry(m_host->rect());
    transition->show();
    transition->raise();
    connect(transition, &RouteTransition::finished, transition, &QObject::deleteLater);
    transition->start(duration);
    m_transition = transition;
  }
  for (const Entry &entry : m_stack)
    if (entry.page && entry.page != next) entry.page->hide();
  // The old page has often left the stack by now, and the loop above does not reach it then.
  if (previous && previous != next) previous->hide();
  next->show();
  next->raise();
  if (m_transition) m_transition->raise();
  // Hiding a page can take the focus away with it, and the Esc shortcut needs the focus inside the
  // host.
  next->setFocus();
}

bool AppRouter::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_host && event->type() == QEvent::Resize) {
    // The pages are in no layout, so hidden ones are resized here too.
    for (const Entry &entry : m_stack)
      if (entry.page) entry.page->setGeometry(m_host->rect());
    if (m_transition) m_transition->setGeometry(m_host->rect());
  } else if (event->type() == QEvent::MouseButtonPress) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // `watched` can be any object of the application, hence the cast. A back press outside the
    // host goes on to its own receiver, while one inside is used up even when pop() refuses.
    if (mouse->button() == Qt::BackButton && widget &&
        (widget == m_host || m_host->isAncestorOf(widget))) {
      pop();
      return true;
    }
  }
  return Navigator::eventFilter(watched, event);
}
