#pragma once

#include "core/auth/auth_state.h"
#include "core/navigation/app_route.h"
#include "core/navigation/route_args.h"
#include "models/json.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class AppFrame;
class AppRouter;
class AppUser;
class OptionPicker;
class RemoteGate;
class StateScope;
template <class T>
class ValueNotifier;

// The client's window: the app frame (kit context and frame watchdog) around the remote gate
// around the router's pages, themed from the branding accent and the theme mode, and with the
// route stack replaced on every change of the sign-in state.
class AppRoot : public QWidget {
  Q_OBJECT
 public:
  // The kit's option picker serves the language button of the sign-in page.
  explicit AppRoot(StateScope &scope, QWidget *parent = nullptr);
  // `picker` serves it instead (tests queue answers); it must outlive the root.
  AppRoot(StateScope &scope, OptionPicker &picker, QWidget *parent = nullptr);
  ~AppRoot() override;

  AppRouter &router() const { return *m_router; }
  AppFrame &frame() const { return *m_frame; }
  // The scope of the signed-in user's state; none while nobody is signed in.
  StateScope *signInScope() const { return m_signIn.get(); }

 protected:
  void changeEvent(QEvent *event) override;

 private:
  AppRoot(StateScope &scope, OptionPicker *picker, QWidget *parent);
  QWidget *buildPage(AppRouter &router, AppRoute route, const RouteArgs &args);
  void onAuthStateChanged(const AuthState &previous, const AuthState &next);
  static QString signInKey(const AppUser &user);
  // The pages and sheets shown now; those of a sign-in reach into its scope.
  QList<QPointer<QObject>> builtOverSignIn() const;
  // Ends the sign-in's scope once `users` have gone.
  void leaveSignIn(const QList<QPointer<QObject>> &users);
  void applyTheme();
  void applyMoney();

  StateScope &m_scope;
  std::unique_ptr<StateScope> m_signIn;
  QString m_signInOf;  // company and user of m_signIn
  std::unique_ptr<OptionPicker> m_ownPicker;
  OptionPicker &m_picker;
  AppFrame *m_frame;
  RemoteGate *m_gate;
  AppRouter *m_router;
  AuthState m_previous;
  std::shared_ptr<ValueNotifier<Json>> m_display;
};
