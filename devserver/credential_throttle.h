#pragma once

#include "http_exchange.h"
#include "sign_in_throttle.h"

#include <QString>

#include <optional>

struct CredentialLimits {
  SignInLimits account;
  // One address may front many people (a shared network), so it may fail more often.
  SignInLimits address{30, std::chrono::minutes(15)};
};

// Guesses at a secret (a password or a two-factor code) counted per account and per address:
// an account is held back from every address, and one address from every account. The sign-in
// and every check of a signed-in user's password or code go through it.
class CredentialThrottle {
 public:
  enum class Secret { Password, Code };
  using Limits = CredentialLimits;

  CredentialThrottle() { setLimits(Limits()); }
  void setLimits(Limits limits);
  // 429 "rate_limited" with the wait while the account or the address is held back.
  std::optional<HttpReply> refusal(const QString &account, Secret secret,
                                   const QString &peer) const;
  void failed(const QString &account, Secret secret, const QString &peer);
  // Clears the account's count; the address keeps its own, so that an attacker's sign-ins to
  // an account of their own do not wipe the guesses made at others.
  void succeeded(const QString &account, Secret secret);
  void clear();

  // The account a company and e-mail name, in the spelling every way of typing them shares.
  static QString accountKey(const QString &tenantSlug, const QString &email);

 private:
  static QString keyOf(const QString &account, Secret secret);

  SignInThrottle m_accounts;
  SignInThrottle m_addresses;
};
