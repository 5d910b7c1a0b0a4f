/*
 * Gives each route its name as text and separates the home shell's tabs from the other routes.
 * Both functions are plain switches over AppRoute, so a new route has to be considered in each.
 */
#include "core/navigation/app_route.h"

// The switch has no default, which lets the compiler warn when a new enumerator has no name here.
QString routeName(AppRoute route) {
  switch (route) {
    case AppRoute::SplashRoute: return QStringLiteral("SplashRoute");
    case AppRoute::LoginRoute: return QStringLiteral("LoginRoute");
    case AppRoute::ChangePasswordRoute: return QStringLiteral("ChangePasswordRoute");
    case AppRoute::TotpRoute: return QStringLiteral("TotpRoute");
    case AppRoute::HomeShellRoute: return QStringLiteral("HomeShellRoute");
    case AppRoute::OrderRoute: return QStringLiteral("OrderRoute");
    case AppRoute::BillRoute: return QStringLiteral("BillRoute");
    case AppRoute::StaffRoute: return QStringLiteral("StaffRoute");
    case AppRoute::ActivityRoute: return QStringLiteral("ActivityRoute");
    case AppRoute::TablesAdminRoute: return QStringLiteral("TablesAdminRoute");
    case AppRoute::HistoryRoute: return QStringLiteral("HistoryRoute");
    case AppRoute::ReviewsRoute: return QStringLiteral("ReviewsRoute");
    case AppRoute::SecurityRoute: return QStringLiteral("SecurityRoute");
    case AppRoute::BranchesRoute: return QStringLiteral("BranchesRoute");
    case AppRoute::DeleteAccountRoute: return QStringLiteral("DeleteAccountRoute");
    case AppRoute::DeleteCompanyRoute: return QStringLiteral("DeleteCompanyRoute");
    case AppRoute::BusinessSettingsRoute: return QStringLiteral("BusinessSettingsRoute");
    case AppRoute::ReceivablesRoute: return QStringLiteral("ReceivablesRoute");
    case AppRoute::FloorRoute: return QStringLiteral("FloorRoute");
    case AppRoute::MenuRoute: return QStringLiteral("MenuRoute");
    case AppRoute::ReportsRoute: return QStringLiteral("ReportsRoute");
    case AppRoute::KitchenRoute: return QStringLiteral("KitchenRoute");
    case AppRoute::ProfileRoute: return QStringLiteral("ProfileRoute");
  }
  // Reached only by a value outside the enumerators, which gives a null string.
  return {};
}

// True for the five tabs alone; HomeShellRoute, which holds them, is not a tab itself.
bool isShellTab(AppRoute route) {
  switch (route) {
    case AppRoute::FloorRoute:
    case AppRoute::MenuRoute:
    case AppRoute::ReportsRoute:
    case AppRoute::KitchenRoute:
    case AppRoute::ProfileRoute:
      return true;
    // A new route counts as no tab until it is listed above.
    default:
      return false;
  }
}
