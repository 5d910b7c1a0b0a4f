#pragma once

#include "app/app_router.h"
#include "core/i18n/translations.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class AppRoot;
class HomeShellPage;
class RestaurantClient;

// A client's own window, built as the app builds it (the root with its gate, router and
// shell) over the client's scope, shown at the app's size. Finds the widgets a user sees,
// clicks them and remembers every toast the window showed.
class ClientWindow {
 public:
  explicit ClientWindow(RestaurantClient &client);
  ~ClientWindow();
  ClientWindow(const ClientWindow &) = delete;
  ClientWindow &operator=(const ClientWindow &) = delete;

  // Types the company, e-mail and password into the login screen and presses its button;
  // returns once the shell shows.
  void signInThroughLogin(const QString &email, const QString &password);

  RestaurantClient &client() const { return m_client; }
  AppRoot &root() const { return *m_root; }
  QWidget *window() const;
  AppRouter &router() const;
  HomeShellPage *shell() const;
  // The page of a shell tab, once the shell has built it.
  template <class Page>
  Page *tab(AppRoute route) const {
    return qobject_cast<Page *>(shellTab(route));
  }
  // The page on top of the route stack, if it is a `Page`.
  template <class Page>
  Page *top() const {
    return qobject_cast<Page *>(router().topPage());
  }
  // A widget of the window by object name.
  template <class T = QWidget>
  T *find(const QString &name) const {
    return window()->findChild<T *>(name);
  }

  // Every toast shown since the window opened, in order.
  const QStringList &toasts() const { return m_toasts; }
  bool toastShown(const QString &message) const { return m_toasts.contains(message); }
  QString text(const TextKey &key, const TextArgs &args = {}) const;

  // A left click at the middle of a widget, as a user gives it.
  static void click(QWidget *widget);

 private:
  QWidget *shellTab(AppRoute route) const;

  RestaurantClient &m_client;
  std::unique_ptr<AppRoot> m_root;
  QStringList m_toasts;
};
