#include "session_registry.h"

#include <QRandomGenerator>

#include <array>

namespace {
constexpr auto kStepLifetime = std::chrono::minutes(10);
// Unfinished sign-in steps beyond this many are swept of the expired ones.
constexpr qsizetype kStepSweep = 1000;
}  // namespace

QByteArray SessionRegistry::randomToken() {
  std::array<quint32, 8> words{};
  QRandomGenerator::system()->fillRange(words.data(), words.size());
  return QByteArray(reinterpret_cast<const char *>(words.data()), sizeof(words))
      .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray SessionRegistry::issueAccess(const QString &sessionId) {
  const QByteArray token = randomToken();
  m_access.insert(token, {sessionId, Clock::now() + m_accessLifetime});
  return token;
}

SessionRegistry::TokenPair SessionRegistry::openSession(const QString &tenantId,
                                                        const QString &userId) {
  const QString sessionId = QString::fromLatin1(randomToken());
  m_sessions.insert(sessionId, {tenantId, userId});
  const QByteArray refresh = randomToken();
  m_refresh.insert(refresh, {sessionId});
  return {issueAccess(sessionId), refresh};
}

SessionRegistry::AccessCheck SessionRegistry::checkAccess(const QByteArray &token,
                                                          Principal *principal) const {
  auto it = m_access.constFind(token);
  if (token.isEmpty() || it == m_access.constEnd()) return AccessCheck::Unknown;
  const Session session = m_sessions.value(it->sessionId);
  if (it->revoked || session.ended) return AccessCheck::Revoked;
  if (Clock::now() >= it->expiresAt) return AccessCheck::Expired;
  if (principal) *principal = {session.tenantId, session.userId, it->sessionId};
  return AccessCheck::Valid;
}

SessionRegistry::RefreshCheck SessionRegistry::rotate(const QByteArray &refreshToken,
                                                      TokenPair *pair, Principal *principal) {
  auto it = m_refresh.find(refreshToken);
  if (refreshToken.isEmpty() || it == m_refresh.end()) return RefreshCheck::Unknown;
  const Session session = m_sessions.value(it->sessionId);
  if (session.ended) return RefreshCheck::Revoked;
  if (it->revoked) {
    // A rotated token again: whoever holds the newer one may be the thief, so all of it ends.
    m_sessions[it->sessionId].ended = true;
    return RefreshCheck::Revoked;
  }
  it->revoked = true;
  const QString sessionId = it->sessionId;
  const QByteArray next = randomToken();
  m_refresh.insert(next, {sessionId});
  *pair = {issueAccess(sessionId), next};
  *principal = {session.tenantId, session.userId, sessionId};
  return RefreshCheck::Rotated;
}

std::optional<QString> SessionRegistry::endSession(const QByteArray &refreshToken) {
  auto it = m_refresh.find(refreshToken);
  if (refreshToken.isEmpty() || it == m_refresh.end()) return std::nullopt;
  it->revoked = true;
  auto session = m_sessions.find(it->sessionId);
  if (session == m_sessions.end() || session->ended) return std::nullopt;
  session->ended = true;
  return session.key();
}

QStringList SessionRegistry::endSessionsOf(const QString &userId, const QString &keep) {
  QStringList ended;
  for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
    if (it->userId != userId || it->ended || it.key() == keep) continue;
    it->ended = true;
    ended << it.key();
  }
  m_steps.removeIf([&](const auto &step) { return step.value().principal.userId == userId; });
  return ended;
}

bool SessionRegistry::isLive(const QString &sessionId) const {
  auto it = m_sessions.constFind(sessionId);
  return it != m_sessions.constEnd() && !it->ended;
}

void SessionRegistry::revokeAccessTokens() {
  for (AccessToken &token : m_access) token.revoked = true;
}

QByteArray SessionRegistry::issueStepToken(StepKind kind, const QString &tenantId,
                                           const QString &userId) {
  if (m_steps.size() >= kStepSweep) {
    const auto now = Clock::now();
    m_steps.removeIf([&](const auto &step) { return now >= step.value().expiresAt; });
  }
  const QByteArray token = randomToken();
  m_steps.insert(token, {kind, {tenantId, userId, {}}, Clock::now() + kStepLifetime});
  return token;
}

std::optional<Principal> SessionRegistry::stepPrincipal(StepKind kind,
                                                        const QByteArray &token) const {
  auto it = m_steps.constFind(token);
  if (token.isEmpty() || it == m_steps.constEnd() || it->kind != kind) return std::nullopt;
  if (Clock::now() >= it->expiresAt) return std::nullopt;
  return it->principal;
}

int SessionRegistry::failStep(const QByteArray &token) {
  auto it = m_steps.find(token);
  if (token.isEmpty() || it == m_steps.end()) return 0;
  return ++it->failures;
}

void SessionRegistry::clear() {
  m_sessions.clear();
  m_access.clear();
  m_refresh.clear();
  m_steps.clear();
}
