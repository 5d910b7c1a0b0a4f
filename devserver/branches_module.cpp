/*
 * Lists, creates, changes and deletes the branches of the caller's tenant. Each handler first
 * resolves the caller, which gives it the tenant and its table data; the three that write go
 * through resolveOwner and so are for the owner only. A branch is spread over both: the record
 * sits in the tenant, its address in the table data under the branch id, and the two must be kept
 * in step. The writing handlers make all their checks before the first change, so a refused
 * request leaves nothing half done.
 */
#include "branches_module.h"

#include "table_service_json.h"

#include <QRegularExpression>

namespace {
constexpr qsizetype kBranchNameMax = 120;
constexpr qsizetype kBranchAddressMax = 500;

// Each hyphen is matched together with the letter or digit after it, so it cannot lead, trail or
// double: "a-b" fits, "a--b" does not. The limit of 40 counts letters and digits, not the hyphens
// between them.
bool isBranchSlug(const QString &slug) {
  static const QRegularExpression pattern(QStringLiteral("^[a-z0-9](?:[a-z0-9]|-[a-z0-9]){0,39}$"));
  return pattern.match(slug).hasMatch();
}

// Takes the table data as well because the address is not part of the branch. The creation time is
// left out, not sent as null, when the branch has none.
Json branchJson(const TenantBranch &branch, const TenantTables &data) {
  Json json = {{"id", branch.id.toStdString()},
               {"slug", branch.slug.toStdString()},
               {"name", branch.name.toStdString()},
               {"address", table_service_json::nullableText(data.branchAddresses.value(branch.id))},
               {"is_active", branch.active}};
  if (branch.createdAt)
    json["created_at"] = table_service_json::time(*branch.createdAt).toStdString();
  return json;
}

// The texts from a request arrive trimmed, so a name of spaces only is refused as empty. The
// length is counted in UTF-16 units.
std::optional<HttpReply> checkName(const QString &name) {
  if (name.isEmpty() || name.size() > kBranchNameMax)
    return TableServiceAccess::invalid(
        QStringLiteral("invalid_name"),
        QStringLiteral("A branch needs a name of 1 to 120 characters."));
  return std::nullopt;
}

std::optional<HttpReply> checkAddress(const QString &address) {
  if (address.size() > kBranchAddressMax)
    return TableServiceAccess::invalid(QStringLiteral("invalid_address"),
                                       QStringLiteral("An address has at most 500 characters."));
  return std::nullopt;
}

// The pointer leads into the tenant's own list, so changes through it are kept, but it must not be
// used after a branch is added or removed.
TenantBranch *branchOf(Tenant &tenant, const QString &id) {
  for (TenantBranch &branch : tenant.branches)
    if (branch.id == id) return &branch;
  return nullptr;
}
}  // namespace

void BranchesModule::addRoutes(RouteTable &routes) {
  const auto signedIn = RouteTable::Access::SignedIn;
  routes.add("GET", QStringLiteral("/branches"), signedIn,
             [this](const RouteContext &c) { return listBranches(c); });
  routes.add(
      "POST", QStringLiteral("/branches"), signedIn,
      [this](const RouteContext &c) { return createBranch(c); },
      BodyShape{{"slug", JsonKind::Text}, {"name", JsonKind::Text}, {"address", JsonKind::Text}});
  routes.add(
      "PATCH", QStringLiteral("/branches/{id}"), signedIn,
      [this](const RouteContext &c) { return updateBranch(c); },
      BodyShape{
          {"name", JsonKind::Text}, {"address", JsonKind::Text}, {"is_active", JsonKind::Flag}});
  routes.add("DELETE", QStringLiteral("/branches/{id}"), signedIn,
             [this](const RouteContext &c) { return deleteBranch(c); });
}

// The caller has to be resolved first, since the role is read from what resolve fills in. The
// caller is usable only when no refusal comes back.
std::optional<HttpReply> BranchesModule::resolveOwner(const RouteContext &context, Caller *caller) {
  if (auto refusal = m_access.resolve(context, caller)) return refusal;
  if (!caller->isOwner())
    return HttpReply::error(403, QStringLiteral("forbidden"),
                            QStringLiteral("Only the owner keeps the branches."),
                            {{"role", "owner"}});
  return std::nullopt;
}

// Open to each role, unlike the other routes here, but a caller sees only the branches within
// reach.
HttpReply BranchesModule::listBranches(const RouteContext &context) {
  Caller caller;
  if (auto refusal = m_access.resolve(context, &caller)) return *refusal;
  Json items = Json::array();
  for (const TenantBranch &branch : caller.tenant->branches)
    if (caller.reaches(branch.id)) items.push_back(branchJson(branch, *caller.data));
  return HttpReply::json({{"items", items}});
}

HttpReply BranchesModule::createBranch(const RouteContext &context) {
  Caller caller;
  if (auto refusal = resolveOwner(context, &caller)) return *refusal;
  const Json body = context.request.jsonObject();
  // The slug is taken as sent: a real server never guesses what a user meant.
  const QString slug = jsonText(body, "slug");
  if (!isBranchSlug(slug))
    return TableServiceAccess::invalid(
        QStringLiteral("invalid_slug"),
        QStringLiteral("A slug is 1 to 40 of a-z and 0-9, a hyphen only between two."));
  const QString name = trimmedText(body, "name");
  if (auto refusal = checkName(name)) return *refusal;
  const QString address = trimmedText(body, "address");
  if (auto refusal = checkAddress(address)) return *refusal;
  // Slugs need to be unique only within the tenant; another company may use the same one.
  for (const TenantBranch &other : caller.tenant->branches)
    if (other.slug == slug)
      return TableServiceAccess::conflict(QStringLiteral("slug_taken"),
                                          QStringLiteral("Another branch has that slug."));
  // The id is drawn after the last possible refusal, so a refused request uses none up. The branch
  // starts out active.
  TenantBranch branch{caller.data->newId("b"), name, slug, true, QDateTime::currentDateTimeUtc()};
  caller.data->branchAddresses.insert(branch.id, address);
  caller.tenant->branches.push_back(branch);
  return HttpReply::json(branchJson(branch, *caller.data), 201);
}

HttpReply BranchesModule::updateBranch(const RouteContext &context) {
  Caller caller;
  if (auto refusal = resolveOwner(context, &caller)) return *refusal;
  TenantBranch *branch =
      branchOf(*caller.tenant, context.request.params.value(QStringLiteral("id")));
  if (!branch)
    return TableServiceAccess::notFound(QStringLiteral("branch_not_found"),
                                        QStringLiteral("No such branch."));
  const Json body = context.request.jsonObject();
  // A field that is not sent keeps its present value, which is then checked like a new one. The
  // slug is not read here, so it stays as it was at creation.
  const QString name = body.contains("name") ? trimmedText(body, "name") : branch->name;
  if (auto refusal = checkName(name)) return *refusal;
  QString address = caller.data->branchAddresses.value(branch->id);
  // A null address counts as not sent; an empty text clears it.
  if (body.contains("address") && !body["address"].is_null())
    address = trimmedText(body, "address");
  if (auto refusal = checkAddress(address)) return *refusal;
  // Writing starts only now, so a bad address cannot leave a changed name behind.
  branch->name = name;
  caller.data->branchAddresses.insert(branch->id, address);
  // The shape check lets null through, and reading null as a bool would throw, so the type is
  // tested again.
  if (body.contains("is_active") && body["is_active"].is_boolean())
    branch->active = body["is_active"].get<bool>();
  return HttpReply::json(branchJson(*branch, *caller.data));
}

HttpReply BranchesModule::deleteBranch(const RouteContext &context) {
  Caller caller;
  if (auto refusal = resolveOwner(context, &caller)) return *refusal;
  const QString id = context.request.params.value(QStringLiteral("id"));
  auto &branches = caller.tenant->branches;
  // An iterator is needed for the erase further down, so branchOf would not do here.
  const auto found = std::find_if(branches.begin(), branches.end(),
                                  [&](const TenantBranch &branch) { return branch.id == id; });
  if (found == branches.end())
    return TableServiceAccess::notFound(QStringLiteral("branch_not_found"),
                                        QStringLiteral("No such branch."));
  // A bill still open at the branch would lose its table.
  for (const TableRecord &table : caller.data->tables)
    if (table.branchId == id && caller.data->openSessionOf(table.id))
      return TableServiceAccess::conflict(
          QStringLiteral("table_occupied"),
          QStringLiteral("A table of the branch has an open bill."));
  // No refusal can follow from here on. The tables, the address and the users' branch lists are
  // cleared along with the branch, so none of them keeps the id of one that is gone.
  branches.erase(found);
  auto &tables = caller.data->tables;
  // remove_if only moves the tables to be kept to the front; the erase around it cuts off the
  // rest.
  tables.erase(std::remove_if(tables.begin(), tables.end(),
                              [&](const TableRecord &table) { return table.branchId == id; }),
               tables.end());
  caller.data->branchAddresses.remove(id);
  for (User &user : caller.tenant->users) user.branchIds.removeAll(id);
  return HttpReply::noContent();
}
