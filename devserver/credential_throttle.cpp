/*
 * Joins two failure counters, one per account and kind of secret and one per peer address, into a
 * single answer on whether an attempt may go ahead. Callers ask refusal() before checking a secret
 * and report the result with the same account key afterwards.
 */
#include "credential_throttle.h"

#include "text_folding.h"

#include <algorithm>

void CredentialThrottle::setLimits(Limits limits) {
  m_accounts.setLimits(limits.account);
  m_addresses.setLimits(limits.address);
}

QString CredentialThrottle::accountKey(const QString &tenantSlug, const QString &email) {
  // The line break keeps the parts apart: without it "ab" with "c" and "a" with "bc" would share a
  // key.
  return foldForMatching(tenantSlug.trimmed()) + u'\n' + foldForMatching(email.trimmed());
}

QString CredentialThrottle::keyOf(const QString &account, Secret secret) {
  // Separate prefixes keep separate counts, so a correct password does not clear the failed codes.
  return (secret == Secret::Password ? QStringLiteral("password\n") : QStringLiteral("code\n")) +
         account;
}

std::optional<HttpReply> CredentialThrottle::refusal(const QString &account, Secret secret,
                                                     const QString &peer) const {
  const std::optional<qint64> forAccount = m_accounts.retryAfter(keyOf(account, secret));
  const std::optional<qint64> forAddress = m_addresses.retryAfter(peer);
  if (!forAccount && !forAddress) return std::nullopt;
  // The longer wait counts, as the shorter one would still end in a refusal.
  const qint64 wait = std::max(forAccount.value_or(0), forAddress.value_or(0));
  HttpReply reply = HttpReply::error(429, QStringLiteral("rate_limited"),
                                     QStringLiteral("Too many failed attempts. Try again later."),
                                     {{"retry_after_seconds", wait}});
  reply.headers.append({"Retry-After", QByteArray::number(wait)});
  return reply;
}

void CredentialThrottle::failed(const QString &account, Secret secret, const QString &peer) {
  m_accounts.failed(keyOf(account, secret));
  m_addresses.failed(peer);
}

void CredentialThrottle::succeeded(const QString &account, Secret secret) {
  m_accounts.succeeded(keyOf(account, secret));
}

void CredentialThrottle::clear() {
  m_accounts.clear();
  m_addresses.clear();
}
