#pragma once

#include "account_module.h"
#include "audit_module.h"
#include "audit_trail.h"
#include "auth_module.h"
#include "branches_module.h"
#include "business_settings_module.h"
#include "catalog_module.h"
#include "closing_module.h"
#include "config_documents.h"
#include "daily_report_module.h"
#include "fault_injector.h"
#include "history_module.h"
#include "http_connection.h"
#include "kitchen_module.h"
#include "menu_admin_module.h"
#include "menu_images_module.h"
#include "menu_items_module.h"
#include "orders_module.h"
#include "realtime_hub.h"
#include "receivables_module.h"
#include "report_export_module.h"
#include "report_summary_module.h"
#include "request_log.h"
#include "reviews_module.h"
#include "route_table.h"
#include "session_registry.h"
#include "sessions_module.h"
#include "staff_module.h"
#include "table_service_access.h"
#include "table_service_store.h"
#include "tenant_store.h"
#include "venue_module.h"

#include <QHostAddress>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <memory>
#include <vector>

class HttpFront;

struct DevServerOptions {
  // Opens the "/__test/" control paths. Never for the demo.
  bool testControl = false;
  // The seed document; empty takes the built-in demo seed.
  QString seedPath;
  std::chrono::milliseconds accessTokenLifetime = std::chrono::minutes(15);
  // A sign-in not renewed for this long has ended.
  std::chrono::milliseconds refreshTokenLifetime = std::chrono::days(30);
  QHostAddress address = QHostAddress::LocalHost;
  // Body size, header size and the timeouts of a connection.
  HttpLimits http;
  // JSON bodies nested deeper than this are refused unread.
  int maxJsonDepth = 32;
  // Wrong passwords or codes per account, and per address, before 429 "rate_limited".
  SignInLimits signInThrottle;
  SignInLimits addressThrottle = CredentialLimits().address;
  // The request log's ring (kept only with test control).
  RequestLog::Limits requestLog;

  // What in-process tests take: test control on, the demo seed, 127.0.0.1. Only failed
  // sign-ins are throttled, so the many sign-ins of a test suite pass untouched.
  static DevServerOptions forTests() {
    DevServerOptions options;
    options.testControl = true;
    return options;
  }
};

// The development server: the API below "/v1" and the realtime socket on one port, with
// everything in memory. Tests run it in-process and steer it through the accessors below.
class DevServer : public QObject {
  Q_OBJECT

 public:
  explicit DevServer(DevServerOptions options = {}, QObject *parent = nullptr);
  ~DevServer() override;

  // Seeds and listens; returns the port, 0 on failure (see errorString()).
  quint16 start(quint16 port = 0);
  quint16 port() const { return m_port; }
  // "http://127.0.0.1:<port>", the client's API endpoint; apiUrl() adds "/v1".
  QUrl baseUrl() const;
  QUrl apiUrl() const;
  QString errorString() const { return m_error; }

  RequestLog &requestLog() { return m_log; }
  FaultInjector &faults() { return m_faults; }
  RealtimeHub &realtime() { return *m_realtime; }
  ConfigDocuments &documents() { return m_documents; }
  SessionRegistry &sessions() { return m_sessions; }
  TenantStore &store() { return m_store; }
  AuthModule &auth() { return m_auth; }
  // The table service's state: tables, catalogue, settings, bills and receivables per tenant.
  TableServiceStore &tables() { return m_tables; }
  ReportSummaryModule &reportSummary() { return m_reportSummary; }
  ReportExportModule &reportExport() { return m_reportExport; }
  // Every tenant's activity log, as GET /audit-logs pages it.
  AuditTrail &audit() { return m_auditTrail; }
  // Guest reviews of every tenant; addGuestReview stands in for a guest's review.
  ReviewsModule &reviews() { return m_reviews; }

  // The next admitted realtime socket is answered by a peer that streams one text message of
  // `messageBytes` in frames of `frameBytes` instead of the hub.
  void floodNextRealtimeSocket(qint64 messageBytes, qint64 frameBytes);

  // Open HTTP connections, websockets aside.
  int connectionCount() const;

  void setAccessTokenLifetime(std::chrono::milliseconds lifetime);
  // Back to the seed: tokens, sockets, faults, the log and the documents start afresh.
  bool reset();

 private:
  void dispatch(HttpRequest request, HttpConnection *connection);
  // The refusal of a body before anything reads it: too deep, not JSON on the API, malformed.
  std::optional<HttpReply> admitBody(HttpRequest &request) const;
  HttpReply route(HttpRequest request);
  HttpReply control(HttpRequest request);
  bool admitUpgrade(const HttpRequest &request);
  void addControlRoutes();
  bool loadSeed();

  DevServerOptions m_options;
  QString m_error;
  quint16 m_port = 0;
  TenantStore m_store;
  SessionRegistry m_sessions;
  RequestLog m_log;
  FaultInjector m_faults;
  ConfigDocuments m_documents;
  AuthModule m_auth;
  RealtimeHub *m_realtime;
  TableServiceStore m_tables;
  AuditTrail m_auditTrail;
  TableServiceAccess m_tableAccess;
  BranchesModule m_branches;
  VenueModule m_venue;
  CatalogModule m_catalog;
  BusinessSettingsModule m_businessSettings;
  SessionsModule m_billSessions;
  OrdersModule m_orders;
  ClosingModule m_closing;
  KitchenModule m_kitchen;
  ReceivablesModule m_receivables;
  DailyReportModule m_dailyReport;
  ReportSummaryModule m_reportSummary;
  ReportExportModule m_reportExport;
  AuditModule m_auditLogs;
  StaffModule m_staff;
  AccountModule m_account;
  HistoryModule m_history;
  MenuAdminModule m_menuAdmin;
  ReviewsModule m_reviews;
  MenuItemsModule m_menuItems;
  MenuImagesModule m_menuImages;
  std::vector<ServerModule *> m_modules;
  RouteTable m_routes;
  RouteTable m_controlRoutes;
  HttpFront *m_front;
};
