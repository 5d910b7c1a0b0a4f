#pragma once

#include <QString>

// The named routes of the client. Top-level routes first, then the tabs under HomeShellRoute.
enum class AppRoute {
  SplashRoute,
  LoginRoute,
  ChangePasswordRoute,
  TotpRoute,
  HomeShellRoute,
  OrderRoute,
  BillRoute,
  StaffRoute,
  ActivityRoute,
  TablesAdminRoute,
  HistoryRoute,
  ReviewsRoute,
  SecurityRoute,
  BranchesRoute,
  DeleteAccountRoute,
  DeleteCompanyRoute,
  BusinessSettingsRoute,
  ReceivablesRoute,
  // Tabs of the home shell.
  FloorRoute,
  MenuRoute,
  ReportsRoute,
  KitchenRoute,
  ProfileRoute,
};

QString routeName(AppRoute route);
bool isShellTab(AppRoute route);
