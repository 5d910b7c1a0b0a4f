#include "session_registry.h"

#include <QRandomGenerator>

#include <array>

namespace {
constexpr auto kStepLifetime = std::chrono::minutes(10);
}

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
  if (it->revoked || session.ended) return RefreshCheck::Revoked;
  it->revoked = true;
  const QString sessionId = it->sessionId;
  const QByteArray next = randomToken();
  m_refresh.insert(next, {sessionId});
  *pair = {issueAccess(sessionId), next};
  *principal = {session.tenantId, session.userId, sessionId};
  return RefreshCheck::Rotated;
}

void SessionRegistry::endSession(const QByteArray &refreshToken) {
  auto it = m_refresh.find(refreshToken);
  if (refreshToken.isEmpty() || it == m_refresh.end()) return;
  it->revoked = true;
  auto session = m_sessions.find(it->sessionId);
  if (session != m_sessions.end()) session->ended = true;
}

void SessionRegistry::endSessionsOf(const QString &userId) {
  for (Session &session : m_sessions) {
    if (session.userId == userId) session.ended = true;
  }
}

void SessionRegistry::revokeAccessTokens() {
  for (AccessToken &token : m_access) token.revoked = true;
}

QByteArray SessionRegistry::issueStepToken(StepKind kind, const QString &tenantId,
                                           const QString &userId) {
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

void SessionRegistry::clear() {
  m_sessions.clear();
  m_access.clear();
  m_refresh.clear();
  m_steps.clear();
}
