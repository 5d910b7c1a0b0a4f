/*
 * Serves the signed-in user's requests about two-factor sign-in, the account and its company. Each
 * handler first loads the caller from the store, then checks role and state, then credentials, and
 * changes something only once every check has passed; the first refusal is the reply. Two-factor
 * is turned on in two calls: set-up puts a fresh secret in pendingTotpSecret, and a code computed
 * from it moves it to totpSecret. A non-empty totpSecret is what counts as "on" throughout, so
 * from then on checkCredentials also asks for a code. Closing a company merely sets a due date,
 * which the owner can clear again.
 */
#include "account_module.h"

#include "totp.h"

#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

namespace {
// Appears both in the link's label and in its "issuer" parameter, which have to agree for
// authenticator apps.
const QString kIssuer = QStringLiteral("Zelpo");

// Asked only when turning two-factor on. disableTotp skips it, so a user whose role has changed
// since can still turn it off.
bool mayUseTotp(const User &user) {
  return user.role == QLatin1String("owner") || user.role == QLatin1String("manager");
}

// Set-up and its proof are refused alike to other roles and once two-factor is on.
std::optional<HttpReply> refuseTotpTurnOn(const User &user) {
  if (!mayUseTotp(user))
    return HttpReply::error(403, QStringLiteral("totp_not_allowed"),
                            QStringLiteral("Two-factor sign-in is for owners and managers."));
  if (!user.totpSecret.isEmpty())
    return HttpReply::error(409, QStringLiteral("totp_already_enabled"),
                            QStringLiteral("Two-factor sign-in is already on."));
  return std::nullopt;
}

// Names a single field: the handlers stop at the first one they miss, so a body lacking two is
// told of them one request at a time.
HttpReply missingField(const char *field) {
  return HttpReply::error(400, QStringLiteral("missing_fields"),
                          QStringLiteral("Required fields are missing."),
                          {{"fields", Json::array({field})}});
}

// Draws from the operating system's generator, one draw for each byte. The 20 raw bytes are what
// gets stored; the user sees them as 160 / 5 = 32 Base32 characters.
QByteArray freshSecret() {
  QByteArray secret(AccountModule::kSecretBytes, '\0');
  QRandomGenerator::system()->generate(secret.begin(), secret.end());
  return secret;
}

// The provisioning link of Google's key-uri format: issuer, account, secret.
QString otpauthUrl(const User &user, const QString &secret) {
  QUrl url;
  url.setScheme(QStringLiteral("otpauth"));
  url.setHost(QStringLiteral("totp"));
  url.setPath(u'/' + kIssuer + u':' + user.email);
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("secret"), secret);
  query.addQueryItem(QStringLiteral("issuer"), kIssuer);
  // An app computes its codes from these three values, so they have to match what the code check
  // expects. Changing them here alone would make every newly scanned secret yield codes that are
  // refused.
  query.addQueryItem(QStringLiteral("algorithm"), QStringLiteral("SHA1"));
  query.addQueryItem(QStringLiteral("digits"), QStringLiteral("6"));
  query.addQueryItem(QStringLiteral("period"), QStringLiteral("30"));
  url.setQuery(query);
  // Fully encoded, so an address with special characters still gives a link that survives being
  // put in a QR code.
  return url.toString(QUrl::FullyEncoded);
}

BodyShape textFields(std::initializer_list<const char *> keys) {
  BodyShape shape;
  for (const char *key : keys) shape.push_back({key, JsonKind::Text});
  return shape;
}
}  // namespace

// The handlers capture this module, so it must outlive the route table. They also read
// context.principal without a test, which is why each route asks for a signed-in caller.
void AccountModule::addRoutes(RouteTable &routes) {
  using Access = RouteTable::Access;
  routes.add(
      "POST", QStringLiteral("/me/totp/setup"), Access::SignedIn,
      [this](const RouteContext &c) { return setupTotp(c); }, textFields({"current_password"}));
  routes.add(
      "POST", QStringLiteral("/me/totp/enable"), Access::SignedIn,
      [this](const RouteContext &c) { return enableTotp(c); }, textFields({"code"}));
  routes.add(
      "POST", QStringLiteral("/me/totp/disable"), Access::SignedIn,
      [this](const RouteContext &c) { return disableTotp(c); },
      textFields({"current_password", "code"}));
  routes.add(
      "DELETE", QStringLiteral("/me"), Access::SignedIn,
      [this](const RouteContext &c) { return deleteAccount(c); },
      textFields({"current_password", "code"}));
  routes.add(
      "DELETE", QStringLiteral("/me/company"), Access::SignedIn,
      [this](const RouteContext &c) { return deleteCompany(c); },
      textFields({"current_password", "code", "confirm_slug"}));
  // Declares no body shape, as restoreCompany reads nothing from the body.
  routes.add("POST", QStringLiteral("/me/company/restore"), Access::SignedIn,
             [this](const RouteContext &c) { return restoreCompany(c); });
}

// A session may name an account that is no longer in the store, which is answered as an invalid
// session. The pointer leads to the stored user, so the handlers change the account by writing
// through it.
User *AccountModule::caller(const RouteContext &context, std::optional<HttpReply> *refusal) {
  User *user = m_store.user(context.principal->tenantId, context.principal->userId);
  if (!user) *refusal = HttpReply::error(401, QStringLiteral("invalid_session"));
  return user;
}

// A missing tenant gets the same 403 as a caller with another role; the text is the caller's, so
// each action can word its own refusal.
Tenant *AccountModule::ownedCompany(const User &user, const QString &refusalText,
                                    std::optional<HttpReply> *refusal) {
  Tenant *tenant = m_store.tenantById(user.tenantId);
  if (tenant && user.role == QLatin1String("owner")) return tenant;
  *refusal = HttpReply::error(403, QStringLiteral("forbidden"), refusalText);
  return nullptr;
}

// The password comes first, and a wrong one ends the check before the code is looked at. With
// two-factor off a code in the body is ignored; with it on, even an empty code goes to checkCode,
// which decides.
std::optional<HttpReply> AccountModule::checkCredentials(User &user, const RouteContext &context) {
  const Json body = context.request.jsonObject();
  const QString password = jsonText(body, "current_password");
  if (password.isEmpty()) return missingField("current_password");
  if (auto refusal = m_auth.checkPassword(user, password, context.request.peer)) return refusal;
  if (user.totpSecret.isEmpty()) return std::nullopt;
  return m_auth.checkCode(user, user.totpSecret, jsonText(body, "code"), context.request.peer);
}

// Two-factor stays off after this call, because totpSecret is still empty. No code is asked for:
// refuseTotpTurnOn has already turned away users who have one to give.
HttpReply AccountModule::setupTotp(const RouteContext &context) {
  std::optional<HttpReply> refusal;
  User *user = caller(context, &refusal);
  if (!user) return *refusal;
  if (auto refused = refuseTotpTurnOn(*user)) return *refused;
  const QString password = jsonText(context.request.jsonObject(), "current_password");
  if (password.isEmpty()) return missingField("current_password");
  if (auto refused = m_auth.checkPassword(*user, password, context.request.peer)) return *refused;
  // Each set-up replaces the last one's secret; only the newest can be proved.
  user->pendingTotpSecret = freshSecret();
  // The same secret goes out twice, as text for typing in and inside the link for scanning.
  const QString secret = totp::encodeBase32(user->pendingTotpSecret);
  return HttpReply::json(
      {{"secret", secret.toStdString()}, {"otpauth_url", otpauthUrl(*user, secret).toStdString()}});
}

// Role and state are checked again, since either may have changed since the set-up. No password is
// needed here; the proof is a code from the secret that setupTotp handed out after checking it.
HttpReply AccountModule::enableTotp(const RouteContext &context) {
  std::optional<HttpReply> refusal;
  User *user = caller(context, &refusal);
  if (!user) return *refusal;
  if (auto refused = refuseTotpTurnOn(*user)) return *refused;
  if (user->pendingTotpSecret.isEmpty())
    return HttpReply::error(409, QStringLiteral("totp_not_set_up"),
                            QStringLiteral("Start the set-up first."));
  const QString code = jsonText(context.request.jsonObject(), "code");
  if (code.trimmed().isEmpty()) return missingField("code");
  // Checked against the pending secret, as totpSecret is still empty at this point. A refused code
  // leaves the pending secret in place, so the user can try again without a new set-up.
  if (auto refused = m_auth.checkCode(*user, user->pendingTotpSecret, code, context.request.peer))
    return *refused;
  // Moves the secret and empties the pending one in a single step. After a later disable, the old
  // secret therefore can't be enabled again without a new set-up.
  user->totpSecret = std::exchange(user->pendingTotpSecret, {});
  return HttpReply::json({{"totp_enabled", true}});
}

HttpReply AccountModule::disableTotp(const RouteContext &context) {
  std::optional<HttpReply> refusal;
  User *user = caller(context, &refusal);
  if (!user) return *refusal;
  if (user->totpSecret.isEmpty())
    return HttpReply::error(409, QStringLiteral("totp_not_set_up"),
                            QStringLiteral("Two-factor sign-in is off."));
  const Json body = context.request.jsonObject();
  // A blank code is reported as a missing field before the password is checked. checkCredentials
  // alone would pass it on to checkCode.
  if (jsonText(body, "code").trimmed().isEmpty()) return missingField("code");
  if (auto refused = checkCredentials(*user, context)) return *refused;
  user->totpSecret.clear();
  return HttpReply::json({{"totp_enabled", false}});
}

// Credentials are checked before the role, so an owner learns of the 409 only after giving a valid
// password and, with two-factor on, a code.
HttpReply AccountModule::deleteAccount(const RouteContext &context) {
  std::optional<HttpReply> refusal;
  User *user = caller(context, &refusal);
  if (!user) return *refusal;
  if (auto refused = checkCredentials(*user, context)) return *refused;
  // The company would be left without anyone who may close it.
  if (user->role == QLatin1String("owner"))
    return HttpReply::error(409, QStringLiteral("owner_must_delete_company"),
                            QStringLiteral("The owner deletes the company instead."));
  // Every sign-in of the account ends and its sockets close.
  m_auth.deleteAccount(user->id);
  // The user pointer may no longer be valid after the deletion, so nothing reads it from here on.
  return HttpReply::noContent();
}

HttpReply AccountModule::deleteCompany(const RouteContext &context) {
  std::optional<HttpReply> refusal;
  User *user = caller(context, &refusal);
  if (!user) return *refusal;
  // Ownership is settled before the password, so other roles are refused without a credential
  // check.
  Tenant *tenant =
      ownedCompany(*user, QStringLiteral("Only the owner deletes the company."), &refusal);
  if (!tenant) return *refusal;
  const Json body = context.request.jsonObject();
  if (auto refused = checkCredentials(*user, context)) return *refused;
  // Case and outer spaces don't count: " My-Cafe " confirms the slug "my-cafe". An absent field
  // reads as empty text and fails to match a non-empty slug.
  if (jsonText(body, "confirm_slug").trimmed().toLower() != tenant->slug.toLower())
    return HttpReply::error(422, QStringLiteral("slug_mismatch"),
                            QStringLiteral("The company's slug does not match."));
  // A repeated request doesn't move the date; the reply carries the one already set.
  if (tenant->deletionDueAt)
    return HttpReply::error(
        409, QStringLiteral("deletion_pending"), QStringLiteral("A deletion is already scheduled."),
        {{"deletion_due_at", TenantStore::isoTime(*tenant->deletionDueAt).toStdString()}});
  // Nothing is removed here. With kDeletionDays at 30, a request on 1 March at 10:00 UTC falls due
  // on 31 March at 10:00 UTC.
  tenant->deletionDueAt = QDateTime::currentDateTimeUtc().addDays(kDeletionDays);
  return HttpReply::json(
      {{"deletion_due_at", TenantStore::isoTime(*tenant->deletionDueAt).toStdString()}});
}

HttpReply AccountModule::restoreCompany(const RouteContext &context) {
  std::optional<HttpReply> refusal;
  User *user = caller(context, &refusal);
  if (!user) return *refusal;
  Tenant *tenant =
      ownedCompany(*user, QStringLiteral("Only the owner restores the company."), &refusal);
  if (!tenant) return *refusal;
  // Without a scheduled date there is nothing to cancel, so a second restore gets a 409 rather
  // than a silent success.
  if (!tenant->deletionDueAt)
    return HttpReply::error(409, QStringLiteral("no_deletion_pending"),
                            QStringLiteral("No deletion is scheduled."));
  tenant->deletionDueAt.reset();
  // The same key as in deleteCompany's reply, null now that no date is set.
  return HttpReply::json({{"deletion_due_at", nullptr}});
}
