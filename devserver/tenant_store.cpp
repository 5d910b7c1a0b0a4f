/*
 * Reads the tenants with their branches and users from the seed document and answers lookups on
 * them. The helpers throw on bad input; load() catches that, returns the message and replaces the
 * held list only after the whole document was read, so a failed load leaves the earlier tenants in
 * place. Lookups return pointers into the held vectors, or null, and those pointers end with the
 * next successful load or when the vector they point into grows.
 */
#include "tenant_store.h"

#include "text_folding.h"
#include "totp.h"

#include <stdexcept>

namespace {
QString requiredText(const Json &object, const char *key) {
  auto text = jsonString(object, key);
  if (!text || text->isEmpty())
    throw std::runtime_error(std::string("missing text \"") + key + '"');
  return *text;
}

// Held in UTC from here on. A text without an offset is read as the machine's local time, so a
// seed that must mean the same instant everywhere needs "Z" or an offset.
QDateTime requiredTime(const Json &object, const char *key) {
  const QDateTime time = QDateTime::fromString(requiredText(object, key), Qt::ISODate);
  if (!time.isValid()) throw std::runtime_error(std::string("bad date-time \"") + key + '"');
  return time.toUTC();
}

// Absent and null give an empty list, but a value of another kind or a single item that is not a
// text fails the load, so a mistyped permission or branch id is not dropped silently.
QStringList textList(const Json &object, const char *key) {
  QStringList list;
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return list;
  if (!it->is_array()) throw std::runtime_error(std::string("not a list \"") + key + '"');
  for (const Json &item : *it) {
    if (!item.is_string()) throw std::runtime_error(std::string("not a text in \"") + key + '"');
    list << QString::fromStdString(item.get<std::string>());
  }
  return list;
}

// The tenant's id is passed in, as the user's entry is nested in the tenant's. Fields not set here
// keep the defaults of User, such as no temporary password and no earlier sign-in.
User userFrom(const Json &entry, const QString &tenantId) {
  User user;
  user.id = requiredText(entry, "id");
  user.tenantId = tenantId;
  user.email = requiredText(entry, "email");
  user.name = requiredText(entry, "name");
  user.role = requiredText(entry, "role");
  user.branchIds = textList(entry, "branch_ids");
  user.passwordExpiresAt = requiredTime(entry, "password_expires_at");
  // The key's presence counts: without it the permissions stay unset and userJson() leaves them
  // out, while [] is kept and sent as an empty list.
  if (entry.contains("permissions")) user.permissions = textList(entry, "permissions");
  user.password = PasswordHash::of(requiredText(entry, "password"));
  // Without a secret the field stays empty and two-factor is off. A secret that does not decode
  // fails the load instead of switching it off.
  if (auto secret = jsonString(entry, "totp_secret")) {
    auto decoded = totp::decodeBase32(*secret);
    if (!decoded) throw std::runtime_error("totp_secret is not base32");
    user.totpSecret = *decoded;
  }
  user.passwordChange = jsonText(entry, "password_change");
  return user;
}
}  // namespace

std::optional<QString> TenantStore::load(const Json &seed) {
  std::vector<Tenant> tenants;
  try {
    if (!seed.is_object() || !seed.contains("tenants") || !seed["tenants"].is_array())
      throw std::runtime_error("the seed needs a list \"tenants\"");
    for (const Json &entry : seed["tenants"]) {
      Tenant tenant;
      tenant.id = requiredText(entry, "id");
      tenant.slug = requiredText(entry, "slug");
      tenant.name = requiredText(entry, "name");
      // An explicit null means the same as no key; without this test it would reach requiredTime()
      // and fail the load.
      if (entry.contains("deletion_due_at") && !entry["deletion_due_at"].is_null())
        tenant.deletionDueAt = requiredTime(entry, "deletion_due_at");
      for (const Json &branch : entry.value("branches", Json::array()))
        tenant.branches.push_back({requiredText(branch, "id"), requiredText(branch, "name"),
                                   jsonText(branch, "slug"), branch.value("is_active", true),
                                   std::nullopt});
      for (const Json &user : entry.value("users", Json::array()))
        tenant.users.push_back(userFrom(user, tenant.id));
      // The whole entry is copied because other modules read their own keys from it later, as
      // TableServiceStore::reset() does.
      tenant.seed = entry;
      tenants.push_back(std::move(tenant));
    }
  } catch (const std::exception &error) {
    // Catching std::exception also covers the JSON library's own type errors, for example an
    // is_active that is a text.
    return QString::fromUtf8(error.what());
  }
  m_tenants = std::move(tenants);
  return std::nullopt;
}

// The comparison is exact, so letter case matters in a slug.
Tenant *TenantStore::tenantBySlug(const QString &slug) {
  for (Tenant &tenant : m_tenants) {
    if (tenant.slug == slug) return &tenant;
  }
  return nullptr;
}

Tenant *TenantStore::tenantById(const QString &id) {
  for (Tenant &tenant : m_tenants) {
    if (tenant.id == id) return &tenant;
  }
  return nullptr;
}

// The search stays within the given tenant: the id of another tenant's user gives null.
User *TenantStore::user(const QString &tenantId, const QString &userId) {
  Tenant *tenant = tenantById(tenantId);
  if (!tenant) return nullptr;
  for (User &user : tenant->users) {
    if (user.id == userId) return &user;
  }
  return nullptr;
}

// Both sides are folded the same way, so spellings that fold alike match; the wanted one is folded
// once, before the loop.
User *TenantStore::userByEmail(Tenant &tenant, const QString &email) {
  const QString wanted = foldForMatching(email);
  for (User &user : tenant.users) {
    if (foldForMatching(user.email) == wanted) return &user;
  }
  return nullptr;
}

// Crosses tenant borders, and the id must match exactly while the e-mail ignores case. If two
// tenants hold the same e-mail, the tenant earlier in the seed wins.
User *TenantStore::findUser(const QString &idOrEmail) {
  for (Tenant &tenant : m_tenants) {
    for (User &user : tenant.users) {
      if (user.id == idOrEmail || user.email.compare(idOrEmail, Qt::CaseInsensitive) == 0)
        return &user;
    }
  }
  return nullptr;
}

QString TenantStore::isoTime(const QDateTime &time) {
  return time.toUTC().toString(Qt::ISODateWithMs);
}

// An unknown tenant does not fail the answer: its id is still sent, with an empty slug and name.
// deletion_due_at is present in either case, null when no deletion is due.
Json TenantStore::userJson(const User &user) {
  const Tenant *tenant = tenantById(user.tenantId);
  Json tenantObject = {{"id", user.tenantId.toStdString()},
                       {"slug", tenant ? tenant->slug.toStdString() : std::string()},
                       {"name", tenant ? tenant->name.toStdString() : std::string()},
                       {"deletion_due_at", nullptr}};
  if (tenant && tenant->deletionDueAt)
    tenantObject["deletion_due_at"] = isoTime(*tenant->deletionDueAt).toStdString();
  Json branchIds = Json::array();
  for (const QString &id : user.branchIds) branchIds.push_back(id.toStdString());
  Json object = {{"id", user.id.toStdString()},
                 {"email", user.email.toStdString()},
                 {"name", user.name.toStdString()},
                 {"role", user.role.toStdString()},
                 {"tenant", tenantObject},
                 {"branch_ids", branchIds},
                 {"password_expires_at", isoTime(user.passwordExpiresAt).toStdString()}};
  if (user.permissions) {
    Json keys = Json::array();
    for (const QString &key : *user.permissions) keys.push_back(key.toStdString());
    object["permissions"] = keys;
  }
  return object;
}
