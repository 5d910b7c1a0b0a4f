/*
 * Turns a signed-in request into a Caller, checks what that caller may do and where, and reports
 * changes to the sockets and the audit log. A handler calls resolve first, since the other steps
 * read the tenant and user pointers it fills. The checks return nothing to let the handler go on,
 * or a finished reply to send back. The free functions at the end read fields from JSON bodies
 * without failing on a wrong shape.
 */
#include "table_service_access.h"

#include "permission_check.h"
#include "session_registry.h"

#include <cmath>

bool Caller::may(const QString &permission) const {
  return permission_check::allows(*user, permission);
}

// One right is enough. An empty list gives false, so require called without permissions refuses
// everybody.
bool Caller::mayAny(const QStringList &permissions) const {
  for (const QString &permission : permissions)
    if (may(permission)) return true;
  return false;
}

// For an owner the id is not looked at, so true does not prove that the branch exists;
// requireBranch checks that separately.
bool Caller::reaches(const QString &branchId) const {
  return isOwner() || user->branchIds.contains(branchId);
}

// The principal must be set. The account is looked up anew on each call, so a user removed since
// signing in gets 401. The pointers lead into the store and last only as long as its lists do not
// move.
std::optional<HttpReply> TableServiceAccess::resolve(const RouteContext &context, Caller *caller) {
  const Principal &principal = *context.principal;
  caller->tenant = m_store.tenants().tenantById(principal.tenantId);
  caller->user = m_store.tenants().user(principal.tenantId, principal.userId);
  if (!caller->tenant || !caller->user)
    return HttpReply::error(401, QStringLiteral("unauthorized"), QStringLiteral("Unknown user."));
  caller->data = &m_store.of(principal.tenantId);
  return std::nullopt;
}

void TableServiceAccess::emitEvent(const Caller &caller, const QString &type,
                                   const std::optional<QString> &branchId, const Json &data) {
  // A company-wide change names no branch: the event carries null.
  m_realtime.emitEvent(caller.tenant->id, type,
                       branchId && !branchId->isEmpty() ? branchId : std::nullopt, data);
}

void TableServiceAccess::recordAudit(const Caller &caller, const RouteContext &context,
                                     const QString &action, const std::optional<QString> &branchId,
                                     const QString &entityId, std::optional<Json> before,
                                     std::optional<Json> after) {
  AuditRecord record;
  record.action = action;
  // The part before the first dot names the entity: "staff.password_reset" is filed under "staff".
  // Actions need that form to be grouped properly.
  record.entity = action.section(u'.', 0, 0);
  record.entityId = entityId;
  record.actorId = caller.user->id;
  record.actorRole = caller.user->role;
  record.branchId = branchId;
  record.before = std::move(before);
  record.after = std::move(after);
  record.ip = context.request.peer;
  m_audit.record(caller.tenant->id, std::move(record));
}

HttpReply TableServiceAccess::forbidden(const QString &permission) {
  return HttpReply::error(403, QStringLiteral("forbidden"),
                          QStringLiteral("Not allowed without %1.").arg(permission),
                          {{"permission", permission.toStdString()}});
}

HttpReply TableServiceAccess::notFound(const QString &code, const QString &message) {
  return HttpReply::error(404, code, message);
}

HttpReply TableServiceAccess::invalid(const QString &code, const QString &message,
                                      const Json &details) {
  return HttpReply::error(422, code, message, details);
}

HttpReply TableServiceAccess::conflict(const QString &code, const QString &message,
                                       const Json &details) {
  return HttpReply::error(409, code, message, details);
}

// With several permissions the refusal names them all, as in "staff.manage or audit", both in the
// message and in the details.
std::optional<HttpReply> TableServiceAccess::require(const Caller &caller,
                                                     const QStringList &permissions) {
  if (caller.mayAny(permissions)) return std::nullopt;
  return forbidden(permissions.join(QStringLiteral(" or ")));
}

std::optional<HttpReply> TableServiceAccess::requireBranch(const Caller &caller,
                                                           const QString &branchId) {
  const auto &branches = caller.tenant->branches;
  const bool known = std::any_of(branches.begin(), branches.end(),
                                 [&](const TenantBranch &branch) { return branch.id == branchId; });
  // Existence comes before reach, so an unknown id answers 404 for owners and others alike, and
  // 403 means a real branch of this tenant.
  if (!known)
    return notFound(QStringLiteral("branch_not_found"), QStringLiteral("No such branch."));
  if (!caller.reaches(branchId))
    return HttpReply::error(403, QStringLiteral("branch_forbidden"),
                            QStringLiteral("This account does not work at that branch."));
  return std::nullopt;
}

// Gives nothing for a missing key, a value that is not a number, a fraction or a size beyond the
// limit. 12 and 12.0 both give 12; 12.5 and "12" give nothing.
std::optional<qint64> wholeNumber(const Json &object, const char *key) {
  // Far above any real amount, and small enough that sums and percentages cannot overflow.
  constexpr qint64 kLargest = 1'000'000'000'000;
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  std::optional<qint64> number;
  // Unsigned comes first because is_number_integer is also true for unsigned values. Comparing as
  // quint64 keeps a number above the signed range from turning negative in the conversion.
  if (it->is_number_unsigned()) {
    if (it->get<quint64>() <= quint64(kLargest)) number = it->get<qint64>();
  } else if (it->is_number_integer()) {
    number = it->get<qint64>();
  } else if (it->is_number_float()) {
    const double value = it->get<double>();
    // The range is tested before the cast, as converting a double that qint64 cannot hold is
    // undefined.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) <= double(kLargest))
      number = qint64(value);
  }
  if (number && (*number > kLargest || *number < -kLargest)) return std::nullopt;
  return number;
}

// Text of blanks alone comes out empty, so a length check on the result also catches it.
QString trimmedText(const Json &object, const char *key) {
  if (!object.is_object()) return {};
  return jsonText(object, key).trimmed();
}
