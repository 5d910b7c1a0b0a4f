#pragma once

#include "http_exchange.h"
#include "password_hash.h"

#include <QDateTime>
#include <QStringList>

#include <optional>
#include <vector>

struct TenantBranch {
  QString id;
  QString name;
  QString slug;
  bool active = true;
  std::optional<QDateTime> createdAt;  // none for the seeded branches
};

struct User {
  QString id;
  QString tenantId;
  QString email;
  QString name;
  QString role;
  QStringList branchIds;
  QDateTime passwordExpiresAt;
  std::optional<QStringList> permissions;  // none: the answer leaves the key out
  PasswordHash password;
  QByteArray totpSecret;         // empty: two-factor is off
  QByteArray pendingTotpSecret;  // handed out by a set-up, in force once a code proves it
  qint64 lastTotpStep = -1;      // the step of the last code taken: no code is taken twice
  QString passwordChange;        // a pending reason such as "first_login"; empty when none
  bool disabled = false;         // a disabled account signs in no more
  QDateTime lastLoginAt;         // invalid: never signed in
  // A temporary password admits one sign-in, which must change it, until it expires.
  bool temporaryPassword = false;
  bool temporaryUsed = false;
  QDateTime temporaryExpiresAt;
};

struct Tenant {
  QString id;
  QString slug;
  QString name;
  std::optional<QDateTime> deletionDueAt;
  std::vector<TenantBranch> branches;
  std::vector<User> users;
  Json seed;  // the tenant's whole seed entry, where further resources read their part
};

// The tenants, their branches and users; each further resource keeps its own state in its module
// and seeds it from its own key of the tenant's `seed`.
class TenantStore {
 public:
  // Replaces everything with the seed document; on failure returns why and keeps nothing.
  std::optional<QString> load(const Json &seed);

  std::vector<Tenant> &tenants() { return m_tenants; }
  Tenant *tenantBySlug(const QString &slug);
  Tenant *tenantById(const QString &id);
  User *user(const QString &tenantId, const QString &userId);
  User *userByEmail(Tenant &tenant, const QString &email);
  // A user of any tenant by id or e-mail, for test control.
  User *findUser(const QString &idOrEmail);

  Json userJson(const User &user);

  static QString isoTime(const QDateTime &time);

 private:
  std::vector<Tenant> m_tenants;
};
