/*
 * Builds the window's widget nest, from the frame through the keyboard overlay and the remote gate
 * down to the host of the router's pages, and ties it to the notifiers of the run-wide scope. Auth
 * changes arrive in onAuthStateChanged, which creates or retires the sign-in's scope and replaces
 * the route stack; the router then calls back into buildPage, which hands that scope to the page.
 * The scope therefore has to exist before a signed-in route is stacked, and to outlive what was
 * built over it. Config, theme and language changes take a separate path through applyTheme and
 * applyMoney, which read the current values afresh.
 */
#include "app/app_root.h"

#include "app/app_router.h"
#include "app/client_theme.h"
#include "app/glass_quality_service.h"
#include "app/placeholder_page.h"
#include "app/remote_gate.h"
#include "app/scope_retirement.h"
#include "app/splash_page.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/current_user_notifier.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/layout_direction.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "core/storage/theme_mode_notifier.h"
#include "design/app_frame.h"
#include "design/app_theme.h"
#include "design/keyboard_dismiss_overlay.h"
#include "design/kit_context.h"
#include "design/modal_surface.h"
#include "design/option_picker.h"
#include "design/overlay_layer.h"
#include "features/account/delete_account_screen.h"
#include "features/account/delete_company_screen.h"
#include "features/account/deletion_controller.h"
#include "features/activity/activity_screen.h"
#include "features/auth_screens/change_password_screen.h"
#include "features/auth_screens/login_screen.h"
#include "features/auth_screens/totp_screen.h"
#include "features/bill/bill_screen.h"
#include "features/branches/branches_screen.h"
#include "features/floor/floor_screen.h"
#include "features/history/history_screen.h"
#include "features/kitchen/kitchen_screen.h"
#include "features/menu/menu_screen.h"
#include "features/order/order_screen.h"
#include "features/profile/profile_screen.h"
#include "features/receivables/receivables_screen.h"
#include "features/reports/reports_screen.h"
#include "features/reviews/reviews_screen.h"
#include "features/security/security_screen.h"
#include "features/settings/business_settings_screen.h"
#include "features/staff/staff_screen.h"
#include "features/tables_admin/tables_admin_screen.h"
#include "shell/company_deletion_banner.h"
#include "shell/home_shell_page.h"

#include <QEvent>
#include <QLocale>
#include <QVBoxLayout>

AppRoot::AppRoot(StateScope &scope, QWidget *parent) : AppRoot(scope, nullptr, parent) {}

AppRoot::AppRoot(StateScope &scope, OptionPicker &picker, QWidget *parent)
    : AppRoot(scope, &picker, parent) {}

// Both public constructors end here, and a null `picker` makes the root own one. m_picker binds to
// *m_ownPicker, so m_ownPicker has to stay declared before it in the class. m_previous starts from
// the present auth state, which gives the first change something to be compared with.
AppRoot::AppRoot(StateScope &scope, OptionPicker *picker, QWidget *parent)
    : QWidget(parent),
      m_scope(scope),
      m_ownPicker(picker ? nullptr : std::make_unique<KitOptionPicker>()),
      m_picker(picker ? *picker : *m_ownPicker),
      m_previous(scope.read<AuthNotifier>().value()) {
  // What a signed-in user loads lives in a scope of its own below this one.
  scope.holdOnlyRunWide();
  setWindowTitle(QStringLiteral("Zelpo"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_frame = new AppFrame(scope.read<GlassQualityService>().notifier(), this);
  layout->addWidget(m_frame);

  m_gate = new RemoteGate(scope);
  auto *pages = new QWidget;
  m_gate->setChild(pages);
  auto *overlay = new KeyboardDismissOverlay(m_gate);
  m_frame->setChild(overlay);

  CurrentUserNotifier &currentUser = scope.read<CurrentUserNotifier>();
  // The router puts up the splash page from within its own constructor, so buildPage first runs
  // while m_router is still unassigned. It has to work with the router it is passed.
  m_router =
      new AppRouter([&currentUser] { return currentUser.value(); },
                    [this](AppRouter &router, AppRoute route, const RouteArgs &args) -> QWidget * {
                      return buildPage(router, route, args);
                    },
                    pages);

  Translations &translations = scope.read<Translations>();
  m_frame->kit().setTranslations(&translations);
  followLayoutDirection(translations, this);
  connect(&translations, &Translations::changed, this, [this] { applyMoney(); });

  RemoteConfigNotifier &config = scope.read<RemoteConfigNotifier>();
  connect(&config, &NotifierBase::changed, this, [this] {
    applyTheme();
    applyMoney();
  });
  listen(scope.read<ThemeModeNotifier>(), this, [this](ThemeMode) { applyTheme(); });
  GlassQualityNotifier &quality = scope.read<GlassQualityService>().notifier();
  // Kept in a member because a local pointer would give up its share of the notifier at the end of
  // the constructor.
  m_display = config.remoteSettingsNotifier(QStringLiteral("display"));
  watch(*m_display, this,
        [&quality](const Json &section) { quality.applyDisplaySection(section); });

  AuthNotifier &auth = scope.read<AuthNotifier>();
  // m_previous moves on before the handler runs, so a further auth change raised from inside the
  // handler is compared with this state and not with an older one.
  listen(auth, this, [this](const AuthState &next) {
    const AuthState previous = std::exchange(m_previous, next);
    onAuthStateChanged(previous, next);
  });

  applyTheme();
  applyMoney();
}

// C++ destroys the members before the QWidget base deletes its children, so without this loop
// m_signIn would be gone while pages still refer to it. Deleting a child takes it out of
// children(), which ends the loop.
AppRoot::~AppRoot() {
  // Pages and sheets reach into the sign-in's scope: they go first, in the order they were
  // made, and the scopes on their way out after them.
  while (!children().isEmpty()) delete children().first();
}

// Works in two steps: the sign-in routes get the run-wide scope, the rest get m_signIn. With no
// sign-in the second step returns null, and the router shows an empty widget in its place. The
// shell calls back into this method for its tabs, with empty arguments.
QWidget *AppRoot::buildPage(AppRouter &router, AppRoute route, const RouteArgs &args) {
  // The sign-in steps read only services of the whole run.
  switch (route) {
    case AppRoute::SplashRoute:
      return new SplashPage;
    case AppRoute::LoginRoute:
      return new LoginScreen(m_scope, m_picker);
    case AppRoute::TotpRoute:
      return new TotpScreen(m_scope);
    case AppRoute::ChangePasswordRoute:
      return new ChangePasswordScreen(m_scope);
    default:
      break;
  }
  // A signed-in page; the guards admit none without a user.
  if (!m_signIn) return nullptr;
  StateScope &scope = *m_signIn;
  switch (route) {
    case AppRoute::KitchenRoute:
      return new KitchenScreen(scope);
    case AppRoute::HomeShellRoute: {
      // The tabs' pages are this switch's own cases.
      auto *shell = new HomeShellPage(
          scope, [this, &router](AppRoute tab) { return buildPage(router, tab, {}); });
      // The banner keeps the scope's address and not m_signIn, which is emptied or refilled when
      // the user changes. Moving the unique_ptr leaves the scope where it is, so the address holds
      // until the scope itself is destroyed.
      shell->setCompanyDeletionBanner(new CompanyDeletionBanner(scope, [signIn = &scope] {
        return signIn->read<DeletionController>().cancelCompanyDeletion();
      }));
      return shell;
    }
    case AppRoute::SecurityRoute:
      return new SecurityScreen(scope);
    case AppRoute::DeleteAccountRoute:
      return new DeleteAccountScreen(scope);
    case AppRoute::DeleteCompanyRoute:
      return new DeleteCompanyScreen(scope);
    case AppRoute::ProfileRoute:
      return new ProfileScreen(scope);
    case AppRoute::ActivityRoute:
      return new ActivityScreen(scope);
    case AppRoute::ReceivablesRoute:
      return new ReceivablesScreen(scope);
    case AppRoute::HistoryRoute:
      return new HistoryScreen(scope);
    case AppRoute::ReviewsRoute:
      return new ReviewsScreen(scope);
    case AppRoute::ReportsRoute:
      return new ReportsScreen(scope);
    case AppRoute::BillRoute:
      // get_if gives null when `args` holds another kind of record, and the placeholder is shown
      // then. The order route below works the same way.
      if (const auto *bill = std::get_if<BillRouteArgs>(&args)) return new BillScreen(scope, *bill);
      return new PlaceholderPage(routeName(route), &scope.read<Translations>());
    case AppRoute::FloorRoute:
      return new FloorScreen(scope);
    case AppRoute::BranchesRoute:
      return new BranchesScreen(scope);
    case AppRoute::BusinessSettingsRoute:
      return new BusinessSettingsScreen(scope);
    case AppRoute::StaffRoute:
      return new StaffScreen(scope);
    case AppRoute::TablesAdminRoute:
      return new TablesAdminScreen(scope);
    case AppRoute::MenuRoute:
      return new MenuScreen(scope);
    case AppRoute::OrderRoute:
      if (const auto *order = std::get_if<OrderRouteArgs>(&args))
        return new OrderScreen(scope, *order);
      return new PlaceholderPage(routeName(route), &scope.read<Translations>());
    default:
      return new PlaceholderPage(routeName(route), &scope.read<Translations>());
  }
}

// Names a sign-in by company and user together: company 7 and user 42 give "7/42". The same user
// id in another company is thus another sign-in, and the slash keeps 1 and 23 apart from 12 and 3.
QString AppRoot::signInKey(const AppUser &user) {
  return user.tenant().id() + QLatin1Char('/') + user.id();
}

// The entries are QPointers because pages and sheets may be deleted while the list is still in
// use; such an entry then reads as null.
QList<QPointer<QObject>> AppRoot::builtOverSignIn() const {
  QList<QPointer<QObject>> users;
  for (QWidget *page : m_router->stackPages()) users << page;
  for (ModalSurface *surface : OverlayLayer::of(const_cast<AppRoot *>(this)).surfaces())
    users << surface;
  return users;
}

// Does nothing without a sign-in, so it may be called on every way out. Sheets are dismissed here,
// while pages must already have been taken off the stack by the caller.
void AppRoot::leaveSignIn(const QList<QPointer<QObject>> &users) {
  if (!m_signIn) return;
  for (const QPointer<QObject> &user : users)
    if (auto *surface = qobject_cast<ModalSurface *>(user.data())) surface->dismiss();
  // Ownership of the scope passes on here instead of ending at once, since pages removed with
  // deleteLater() live until the event loop runs again.
  retireScopeAfter(std::move(m_signIn), users, this);
  m_signInOf.clear();
}

void AppRoot::onAuthStateChanged(const AuthState &previous, const AuthState &next) {
  const bool wasSignedIn = std::holds_alternative<AuthSignedIn>(previous);
  // Taken before the stack changes, so that it lists what the old sign-in built. Listed later, it
  // would take in the new pages too, and the old scope would wait for those.
  const QList<QPointer<QObject>> built = builtOverSignIn();
  if (const auto *signedIn = std::get_if<AuthSignedIn>(&next)) {
    const QString of = signInKey(signedIn->user());
    // The same user in the same company keeps the scope and the open pages, so a repeated
    // signed-in state does not throw the user out of a page. Only a finished password change leads
    // back to the shell.
    if (m_signIn && m_signInOf == of) {
      if (m_router->topRoute() == AppRoute::ChangePasswordRoute)
        m_router->replaceStack({AppRoute::HomeShellRoute});
      return;
    }
    // Another user or company: the previous one's pages and state go first.
    if (m_signIn) {
      // The splash page needs no sign-in, so it can stand in while the old scope is handed over
      // and the new one is not yet made.
      m_router->replaceStack({AppRoute::SplashRoute});
      leaveSignIn(built);
    }
    // Has to come before the shell is stacked: buildPage returns null for it without a scope.
    // m_signInOf is set with m_signIn so that the comparison above holds for the next state.
    m_signIn = std::make_unique<StateScope>(m_scope);
    m_signInOf = of;
    // A direct change from one signed-in user to another skips this refresh.
    if (!wasSignedIn) m_scope.read<RemoteConfigNotifier>().refresh();
    m_router->replaceStack({AppRoute::HomeShellRoute});
    return;
  }
  if (std::holds_alternative<AuthTotpRequired>(next)) {
    m_router->replaceStack({AppRoute::TotpRoute});
  } else if (std::holds_alternative<AuthMustChangePassword>(next)) {
    m_router->replaceStack({AppRoute::ChangePasswordRoute});
  } else if (std::holds_alternative<AuthSignedOut>(next)) {
    m_router->replaceStack({AppRoute::LoginRoute});
  }
  // The sign-in ended: its state goes before the next user's first request.
  leaveSignIn(built);
}

void AppRoot::applyTheme() {
  const AppTheme theme =
      buildAppTheme(brightnessFor(m_scope.read<ThemeModeNotifier>().value()),
                    themeSeed(m_scope.read<RemoteConfigNotifier>().value()));
  // Every config change comes through here, so one that alters just the currency stops at this
  // line and the window is not restyled.
  if (m_frame->kit().theme().palette == theme.palette) return;
  setPalette(theme.qtPalette);
  m_frame->kit().setTheme(theme);
}

void AppRoot::applyMoney() {
  // The translation layer speaks in language codes; the tag is the code alone.
  const QString tag = m_scope.read<Translations>().locale();
  QLocale::setDefault(QLocale(tag));
  const QString &currency = m_scope.read<RemoteConfigNotifier>().value().currency;
  KitContext &kit = m_frame->kit();
  // The kit is told when either part differs: "en" with EUR after "en" with USD counts as a
  // change, the same pair again does not.
  if (kit.moneyLocaleTag() != tag || kit.moneyCurrency() != currency) kit.setMoney(tag, currency);
}

// The desktop's palette matters in System mode alone; a fixed light or dark mode ignores it. The
// event goes on to QWidget in either case.
void AppRoot::changeEvent(QEvent *event) {
  if (event->type() == QEvent::ApplicationPaletteChange &&
      m_scope.read<ThemeModeNotifier>().value() == ThemeMode::System)
    applyTheme();
  QWidget::changeEvent(event);
}
