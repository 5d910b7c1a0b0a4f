/*
 * Serves a tenant's staff accounts over HTTP: listing, creating, changing, removing and resetting
 * passwords. Handlers that act on an existing account begin with manageable, which resolves the
 * caller, checks the right and finds the member; list and create do the first two steps
 * themselves. Input is checked before any record changes, and a change is then written to the
 * audit log and announced to the tenant's sockets. Records are edited in place through pointers
 * into the tenant's user list, so growing that list can invalidate pointers taken earlier.
 * Creation and password reset both finish through credentials.
 */
#include "staff_module.h"

#include "body_checks.h"
#include "permission_check.h"
#include "session_registry.h"

#include <QRegularExpression>

namespace {
// Shared by PATCH and DELETE; manageable reads the {id} part back from the request's path
// parameters under the name "id".
const QString kStaffPath = QStringLiteral("/staff/{id}");

HttpReply staffRefusal(int status, const QString &code, const QString &message) {
  return HttpReply::error(status, code, message);
}

// QString::size counts UTF-16 units, so a character outside the basic plane, such as an emoji,
// would count as two. Going through UCS-4 counts it once, which is the unit kMaxNameLength is
// given in.
qsizetype codePoints(const QString &text) {
  return qsizetype(text.toUcs4().size());
}

bool validStaffEmail(const QString &email) {
  static const QRegularExpression shape(
      QRegularExpression::anchoredPattern(QStringLiteral(R"([^\s@]+@[^\s@]+\.[^\s@]+)")),
      QRegularExpression::UseUnicodePropertiesOption);
  // The length is tested first, so the pattern never runs on an overlong address; 254 counts
  // UTF-16 units here, not code points.
  return email.size() <= 254 && shape.match(email).hasMatch();
}

Json textArray(const QStringList &texts) {
  Json array = Json::array();
  for (const QString &text : texts) array.push_back(text.toStdString());
  return array;
}
}  // namespace

// The routes ask only for a signed-in user; which rights are needed is decided in the handlers.
// Each handler captures this, so the module must outlive the route table.
void StaffModule::addRoutes(RouteTable &routes) {
  routes.add("GET", QStringLiteral("/staff"), RouteTable::Access::SignedIn,
             [this](const RouteContext &c) { return list(c); });
  routes.add(
      "POST", QStringLiteral("/staff"), RouteTable::Access::SignedIn,
      [this](const RouteContext &c) { return create(c); },
      BodyShape{{"email", JsonKind::Text},
                {"name", JsonKind::Text},
                {"role", JsonKind::Text},
                {"branch_ids", JsonKind::List},
                {"permissions", JsonKind::List}});
  routes.add(
      "PATCH", kStaffPath, RouteTable::Access::SignedIn,
      [this](const RouteContext &c) { return update(c); },
      BodyShape{{"name", JsonKind::Text},
                {"branch_ids", JsonKind::List},
                {"status", JsonKind::Text},
                {"permissions", JsonKind::List}});
  routes.add("DELETE", kStaffPath, RouteTable::Access::SignedIn,
             [this](const RouteContext &c) { return remove(c); });
  routes.add("POST", QStringLiteral("/staff/{id}/reset-password"), RouteTable::Access::SignedIn,
             [this](const RouteContext &c) { return resetPassword(c); });
}

// The public view of an account, used for the list and for the answers to changes. It must stay
// free of the password hash and the temporary password; credentials adds the plain password beside
// this object, not in it. A role without its own permission list shows an empty one, which does
// not mean that it has no rights.
Json StaffModule::staffJson(const User &user) {
  return {{"id", user.id.toStdString()},
          {"email", user.email.toStdString()},
          {"name", user.name.toStdString()},
          {"role", user.role.toStdString()},
          {"status", user.disabled ? "disabled" : "active"},
          {"branch_ids", textArray(user.branchIds)},
          {"permissions", textArray(user.permissions.value_or(QStringList()))},
          {"must_change_password", !user.passwordChange.isEmpty()},
          {"last_login_at", user.lastLoginAt.isValid()
                                ? Json(TenantStore::isoTime(user.lastLoginAt).toStdString())
                                : Json(nullptr)}};
}

// Also decides whom a user may manage, because manageable looks up the member's present role in
// this list. "owner" is in none of the lists, so no owner account can be created, changed or
// removed through these routes, not even by another owner.
QStringList StaffModule::assignableRoles(const User &user) {
  if (user.role == QLatin1String("owner"))
    return {QStringLiteral("manager"), QStringLiteral("custom"), QStringLiteral("waiter"),
            QStringLiteral("kitchen")};
  if (permission_check::allows(user, QStringLiteral("staff.manage")))
    return {QStringLiteral("waiter"), QStringLiteral("kitchen")};
  return {};
}

// Gives the ids in the order sent, or nothing if a single element fails: a non-text value, an
// unknown or unreachable branch, or a repeat. With known branches b1 and b2, ["b1","b2"] is taken
// but ["b1","b1"] is refused as a whole, not reduced to one.
std::optional<QStringList> StaffModule::branchIds(const Caller &caller, const Json &value) {
  if (!value.is_array() || value.empty() || value.size() > std::size_t(kMaxBranches))
    return std::nullopt;
  QStringList ids;
  for (const Json &element : value) {
    if (!element.is_string()) return std::nullopt;
    const QString id = QString::fromStdString(element.get<std::string>());
    // The tenant's own list is searched as well because reaches answers true to an owner for
    // whatever id is asked.
    const bool known = std::any_of(caller.tenant->branches.begin(), caller.tenant->branches.end(),
                                   [&](const TenantBranch &b) { return b.id == id; });
    if (!known || !caller.reaches(id) || ids.contains(id)) return std::nullopt;
    ids << id;
  }
  return ids;
}

// An empty array gives an empty list, not a refusal, so callers that need at least one right must
// test for that themselves. An unknown or repeated key refuses the whole list.
std::optional<QStringList> StaffModule::permissions(const Json &value) {
  if (!value.is_array()) return std::nullopt;
  QStringList keys;
  for (const Json &element : value) {
    if (!element.is_string()) return std::nullopt;
    const QString key = QString::fromStdString(element.get<std::string>());
    if (!permission_check::allPermissions().contains(key) || keys.contains(key))
      return std::nullopt;
    keys << key;
  }
  return keys;
}

// Writes the new password state straight into the member, so it must be given the stored record
// and not a copy. Only the hash is kept; the plain password leaves in this reply and cannot be
// read back later. A lost one needs another reset.
HttpReply StaffModule::credentials(User &member, int status) {
  const QString password = QString::fromLatin1(SessionRegistry::randomToken().left(14));
  member.password = PasswordHash::of(password);
  // Any non-empty value here makes staffJson report must_change_password as true, including in the
  // reply built below.
  member.passwordChange = QStringLiteral("first_login");
  member.temporaryPassword = true;
  member.temporaryUsed = false;
  // addSecs takes whole seconds, so the 72 hours become 259200.
  member.temporaryExpiresAt = QDateTime::currentDateTimeUtc().addSecs(
      std::chrono::duration_cast<std::chrono::seconds>(kTemporaryLifetime).count());
  return HttpReply::json({{"staff", staffJson(member)},
                          {"temporary_password", password.toStdString()},
                          {"temporary_password_expires_at",
                           TenantStore::isoTime(member.temporaryExpiresAt).toStdString()}},
                         status);
}

// The empty branch id makes emitEvent send null for the branch, marking the change as
// company-wide. Only the member's id is sent, so a listener has to fetch the account to see its
// new state.
void StaffModule::announce(const Caller &caller, const QString &type, const QString &memberId) {
  m_access.emitEvent(caller, type, QString(), {{"staff_id", memberId.toStdString()}});
}

HttpReply StaffModule::list(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  // The activity log names its actors from this list, so reading it needs either right.
  if (auto refusal = TableServiceAccess::require(
          caller, {QStringLiteral("staff.manage"), QStringLiteral("audit")}))
    return *refusal;
  Json items = Json::array();
  for (const User &user : caller.tenant->users) items.push_back(staffJson(user));
  return HttpReply::json({{"items", items}});
}

// The checks run from the cheapest field tests to the role and branches, and the id is drawn only
// after all of them pass, so a refused request uses up no number and leaves no trace in the user
// list.
HttpReply StaffModule::create(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  if (auto refusal = TableServiceAccess::require(caller, {QStringLiteral("staff.manage")}))
    return *refusal;
  const Json body = context.request.jsonObject();
  const QString name = trimmedText(body, "name");
  if (codePoints(name) < 1 || codePoints(name) > kMaxNameLength)
    return TableServiceAccess::invalid(QStringLiteral("invalid_name"),
                                       QStringLiteral("A name has 1 to 120 characters."));
  const QString email = trimmedText(body, "email");
  if (!validStaffEmail(email))
    return TableServiceAccess::invalid(QStringLiteral("invalid_email"),
                                       QStringLiteral("The e-mail address is not valid."));
  if (m_access.store().tenants().userByEmail(*caller.tenant, email))
    return TableServiceAccess::conflict(QStringLiteral("email_taken"),
                                        QStringLiteral("Someone has that e-mail already."));
  const QString role = trimmedText(body, "role");
  static const QStringList kRoles = {QStringLiteral("owner"), QStringLiteral("manager"),
                                     QStringLiteral("waiter"), QStringLiteral("kitchen"),
                                     QStringLiteral("custom")};
  // An unknown role is a bad value and answers 422; a known one the caller may not give answers
  // 403 below. "owner" is listed here for that reason: asking for it gets 403 from everyone.
  if (!kRoles.contains(role))
    return TableServiceAccess::invalid(QStringLiteral("invalid_role"),
                                       QStringLiteral("No such role."));
  if (!assignableRoles(*caller.user).contains(role))
    return staffRefusal(403, QStringLiteral("forbidden"),
                        QStringLiteral("You may not give that role."));
  // A missing list becomes null, which branchIds refuses, so a new member has at least one branch.
  const std::optional<QStringList> branches =
      branchIds(caller, body.value("branch_ids", Json(nullptr)));
  if (!branches)
    return TableServiceAccess::invalid(QStringLiteral("invalid_branches"),
                                       QStringLiteral("1 to 50 branches you work at."));
  // Stays unset for the fixed roles, and permissions sent along with them are ignored. For
  // "custom", a missing list becomes an empty one and is refused.
  std::optional<QStringList> granted;
  if (role == QLatin1String("custom")) {
    granted = permissions(body.value("permissions", Json::array()));
    if (!granted || granted->isEmpty())
      return TableServiceAccess::invalid(QStringLiteral("invalid_permissions"),
                                         QStringLiteral("A custom role needs known rights."));
  }
  User member;
  member.id = caller.data->newId("u");
  member.tenantId = caller.tenant->id;
  member.email = email;
  member.name = name;
  member.role = role;
  member.branchIds = *branches;
  member.permissions = granted;
  // This yearly limit is separate from the 72 hours that credentials sets for the temporary
  // password.
  member.passwordExpiresAt = QDateTime::currentDateTimeUtc().addYears(1);
  // Copied before the push, since caller.user points into the list that is about to grow and could
  // not be read afterwards.
  const QString callerId = caller.user->id;
  caller.tenant->users.push_back(member);
  // The list may have moved: the caller's record is looked up again before it is read.
  caller.user = m_access.store().tenants().user(caller.tenant->id, callerId);
  // push_back stored a copy, so from here on the work is done on the list's element; changes to
  // the local member would be lost.
  User &stored = caller.tenant->users.back();
  HttpReply reply = credentials(stored, 201);
  m_access.recordAudit(caller, context, QStringLiteral("staff.created"), std::nullopt, stored.id,
                       std::nullopt,
                       Json{{"name", name.toStdString()},
                            {"email", email.toStdString()},
                            {"role", role.toStdString()},
                            {"branch_ids", textArray(stored.branchIds)}});
  announce(caller, QStringLiteral("staff.changed"), stored.id);
  return reply;
}

// Fills caller and member for the handler and returns nothing when it may go on. The member
// pointer is set before the later checks, so it may be used only if no refusal came back.
std::optional<HttpReply> StaffModule::manageable(const RouteContext &context, Caller *caller,
                                                 User **member) {
  if (auto refusal = m_access.resolve(context, caller)) return refusal;
  if (auto refusal = TableServiceAccess::require(*caller, {QStringLiteral("staff.manage")}))
    return refusal;
  *member = m_access.store().tenants().user(caller->tenant->id,
                                            context.request.params.value(QStringLiteral("id")));
  if (!*member)
    return TableServiceAccess::notFound(QStringLiteral("not_found"),
                                        QStringLiteral("No such staff member."));
  // Tested before the role, so callers get this answer for their own account whatever role they
  // hold.
  if ((*member)->id == caller->user->id)
    return staffRefusal(403, QStringLiteral("cannot_modify_self"),
                        QStringLiteral("Change your own account from your profile."));
  // A caller who is not an owner must also work at every branch of the member. One working at b1
  // may change a waiter of b1, but not a waiter of b1 and b2, since the change would reach into
  // b2.
  bool allowed = assignableRoles(*caller->user).contains((*member)->role);
  if (allowed && !caller->isOwner())
    for (const QString &branch : (*member)->branchIds)
      if (!caller->user->branchIds.contains(branch)) allowed = false;
  if (!allowed)
    return staffRefusal(403, QStringLiteral("forbidden"),
                        QStringLiteral("You may not change this account."));
  return std::nullopt;
}

HttpReply StaffModule::update(const RouteContext &context) {
  Caller caller;
  User *member = nullptr;
  if (auto refusal = manageable(context, &caller, &member)) return *refusal;
  const Json body = context.request.jsonObject();
  Json before = Json::object();
  Json after = Json::object();
  // Everything is checked before anything changes.
  std::optional<QString> name;
  // A field that is absent or null is left as it is; this holds for all four fields. To clear a
  // list by sending null is therefore not possible.
  if (body.contains("name") && !body["name"].is_null()) {
    name = trimmedText(body, "name");
    if (codePoints(*name) < 1 || codePoints(*name) > kMaxNameLength)
      return TableServiceAccess::invalid(QStringLiteral("invalid_name"),
                                         QStringLiteral("A name has 1 to 120 characters."));
  }
  std::optional<QStringList> branches;
  if (body.contains("branch_ids") && !body["branch_ids"].is_null()) {
    branches = branchIds(caller, body["branch_ids"]);
    if (!branches)
      return TableServiceAccess::invalid(QStringLiteral("invalid_branches"),
                                         QStringLiteral("1 to 50 branches you work at."));
  }
  std::optional<bool> disabled;
  if (body.contains("status") && !body["status"].is_null()) {
    const QString status = trimmedText(body, "status");
    if (status != QLatin1String("active") && status != QLatin1String("disabled"))
      return TableServiceAccess::invalid(QStringLiteral("invalid_status"),
                                         QStringLiteral("The status is active or disabled."));
    disabled = status == QLatin1String("disabled");
  }
  std::optional<QStringList> granted;
  if (body.contains("permissions") && !body["permissions"].is_null()) {
    // Other roles hold the rights of their role: a waiter given "bills.reopen" by a manager
    // would hand on a right the manager lacks. Only owners reach custom members.
    granted = permissions(body["permissions"]);
    if (!granted || granted->isEmpty() || member->role != QLatin1String("custom"))
      return TableServiceAccess::invalid(
          QStringLiteral("invalid_permissions"),
          QStringLiteral("Only a custom member is given rights, at least one known right."));
  }
  // From here nothing can be refused. The old value is noted before each assignment, and before
  // and after hold just the fields that were sent, even if a value stayed the same.
  if (name) {
    before["name"] = member->name.toStdString();
    after["name"] = name->toStdString();
    member->name = *name;
  }
  if (branches) {
    before["branch_ids"] = textArray(member->branchIds);
    after["branch_ids"] = textArray(*branches);
    member->branchIds = *branches;
  }
  if (disabled) {
    before["status"] = member->disabled ? "disabled" : "active";
    after["status"] = *disabled ? "disabled" : "active";
    // Runs only on the step from active to disabled, so sending "disabled" again does not repeat
    // it. Setting "active" only clears the flag.
    if (*disabled && !member->disabled)
      m_auth.disableAccount(member->id);  // ends its sign-ins and closes its sockets
    member->disabled = *disabled;
  }
  if (granted) {
    before["permissions"] = textArray(member->permissions.value_or(QStringList()));
    after["permissions"] = textArray(*granted);
    member->permissions = *granted;
  }
  const Json answer = staffJson(*member);
  const QString memberId = member->id;
  m_access.recordAudit(caller, context, QStringLiteral("staff.updated"), std::nullopt, memberId,
                       before, after);
  announce(caller, QStringLiteral("staff.changed"), memberId);
  return HttpReply::json(answer);
}

HttpReply StaffModule::remove(const RouteContext &context) {
  Caller caller;
  User *member = nullptr;
  if (auto refusal = manageable(context, &caller, &member)) return *refusal;
  // The id and the audited fields are copied first, because the member's record must not be read
  // once the account is deleted.
  const QString memberId = member->id;
  const Json before{{"name", member->name.toStdString()},
                    {"email", member->email.toStdString()},
                    {"role", member->role.toStdString()}};
  m_auth.deleteAccount(memberId);
  m_access.recordAudit(caller, context, QStringLiteral("staff.removed"), std::nullopt, memberId,
                       before, std::nullopt);
  announce(caller, QStringLiteral("staff.changed"), memberId);
  HttpReply reply;
  reply.status = 204;
  return reply;
}

// The old hash is overwritten, so the old password stops matching at once. The disabled flag is
// not touched: resetting a disabled account does not enable it.
HttpReply StaffModule::resetPassword(const RouteContext &context) {
  Caller caller;
  User *member = nullptr;
  if (auto refusal = manageable(context, &caller, &member)) return *refusal;
  // Whoever signed in with the old password is out.
  m_auth.endSessionsOf(member->id);
  HttpReply reply = credentials(*member, 200);
  // The entry carries no before or after values, which keeps the password out of the audit log.
  m_access.recordAudit(caller, context, QStringLiteral("staff.password_reset"), std::nullopt,
                       member->id, std::nullopt, std::nullopt);
  announce(caller, QStringLiteral("staff.changed"), member->id);
  return reply;
}
