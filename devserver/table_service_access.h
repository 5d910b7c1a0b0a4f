#pragma once

#include "audit_trail.h"
#include "realtime_hub.h"
#include "route_table.h"
#include "table_service_store.h"

#include <optional>

// Who is calling a table-service route, with their tenant's state.
struct Caller {
  Tenant *tenant = nullptr;
  User *user = nullptr;
  TenantTables *data = nullptr;

  bool may(const QString &permission) const;
  bool mayAny(const QStringList &permissions) const;
  bool isOwner() const { return user->role == QLatin1String("owner"); }
  // Owners reach every branch; others the branches of their account.
  bool reaches(const QString &branchId) const;
};

// What the table-service modules share: the state, the tenants and the realtime hub.
class TableServiceAccess {
 public:
  TableServiceAccess(TableServiceStore &store, RealtimeHub &realtime, AuditTrail &audit)
      : m_store(store), m_realtime(realtime), m_audit(audit) {}

  // The caller of a signed-in route; a refusal when the account is gone.
  std::optional<HttpReply> resolve(const RouteContext &context, Caller *caller);
  // No branch: the event concerns the whole company.
  void emitEvent(const Caller &caller, const QString &type, const std::optional<QString> &branchId,
                 const Json &data);
  TableServiceStore &store() { return m_store; }
  AuditTrail &audit() { return m_audit; }
  // Writes the caller's action into the company's audit trail; "entity" is the action's first
  // word.
  void recordAudit(const Caller &caller, const RouteContext &context, const QString &action,
                   const std::optional<QString> &branchId, const QString &entityId,
                   std::optional<Json> before, std::optional<Json> after);

  static HttpReply forbidden(const QString &permission);
  static HttpReply notFound(const QString &code, const QString &message);
  static HttpReply invalid(const QString &code, const QString &message,
                           const Json &details = Json::object());
  static HttpReply conflict(const QString &code, const QString &message,
                            const Json &details = Json::object());
  // Refuses unless the caller holds one of the permissions.
  static std::optional<HttpReply> require(const Caller &caller, const QStringList &permissions);
  // Refuses unless the branch exists in the tenant and the caller reaches it.
  static std::optional<HttpReply> requireBranch(const Caller &caller, const QString &branchId);

 private:
  TableServiceStore &m_store;
  RealtimeHub &m_realtime;
  AuditTrail &m_audit;
};

// A whole number of the body: a JSON integer (or a float without fraction) within ±10^12; none
// otherwise.
std::optional<qint64> wholeNumber(const Json &object, const char *key);
// A trimmed text of the body, empty when absent or not a text.
QString trimmedText(const Json &object, const char *key);
