/*
 * Keeps sign-in state in memory: sessions, their access and refresh tokens, and the tokens of
 * half-done sign-ins, each kind in its own hash. Access and refresh tokens name their session by
 * id, so setting `ended` on the session is enough for checkAccess() and rotate() to refuse them.
 * openSession() hands out the first pair, and rotate() trades a refresh token for the next one.
 * Ended sessions stay in the hash until prune() or clear() drops them.
 */
#include "session_registry.h"

#include <QRandomGenerator>

#include <array>

namespace {
constexpr auto kStepLifetime = std::chrono::minutes(10);
// Unfinished sign-in steps beyond this many are swept of the expired ones.
constexpr qsizetype kStepSweep = 1000;
}  // namespace

QByteArray SessionRegistry::randomToken() {
  // Eight 32-bit words are 32 random bytes, which make 43 characters of unpadded Base64.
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

QByteArray SessionRegistry::issueRefresh(const QString &sessionId) {
  const QByteArray token = randomToken();
  const Clock::time_point expiresAt = Clock::now() + m_refreshLifetime;
  m_refresh.insert(token, {sessionId, expiresAt});
  m_sessions[sessionId].expiresAt = expiresAt;
  return token;
}

SessionRegistry::TokenPair SessionRegistry::openSession(const QString &tenantId,
                                                        const QString &userId) {
  const QString sessionId = QString::fromLatin1(randomToken());
  Session session;
  session.tenantId = tenantId;
  session.userId = userId;
  // Has to be stored before issueRefresh(), which sets the expiry through operator[] and would
  // otherwise add a session without tenant or user.
  m_sessions.insert(sessionId, session);
  const QByteArray refresh = issueRefresh(sessionId);
  return {issueAccess(sessionId), refresh};
}

SessionRegistry::AccessCheck SessionRegistry::checkAccess(const QByteArray &token,
                                                          Principal *principal) const {
  auto it = m_access.constFind(token);
  if (token.isEmpty() || it == m_access.constEnd()) return AccessCheck::Unknown;
  const auto session = m_sessions.constFind(it->sessionId);
  // Tested before the expiry, so an old token of an ended session reads as Revoked. Once prune()
  // has dropped it, the answer is Unknown.
  if (it->revoked || session == m_sessions.constEnd() || session->ended)
    return AccessCheck::Revoked;
  if (Clock::now() >= it->expiresAt) return AccessCheck::Expired;
  if (principal) *principal = {session->tenantId, session->userId, it->sessionId};
  return AccessCheck::Valid;
}

SessionRegistry::RefreshCheck SessionRegistry::rotate(const QByteArray &refreshToken,
                                                      TokenPair *pair, Principal *principal) {
  auto it = m_refresh.find(refreshToken);
  if (refreshToken.isEmpty() || it == m_refresh.end()) return RefreshCheck::Unknown;
  auto session = m_sessions.find(it->sessionId);
  if (session == m_sessions.end() || session->ended) return RefreshCheck::Revoked;
  // A rotated token again: whoever holds the newer one may be the thief, so all of it ends.
  // An expired one ends it too: nobody renewed it in time.
  if (it->revoked || Clock::now() >= it->expiresAt) {
    // Say A was traded for B and A comes again: the session ends here, and B then gets Revoked
    // from the check above.
    session->ended = true;
    *principal = {session->tenantId, session->userId, session.key()};
    return RefreshCheck::Ended;
  }
  it->revoked = true;
  // Copied out because the removal below and the insertion in issueRefresh() can invalidate `it`.
  const QString sessionId = it->sessionId;
  session->rotated.push_back(refreshToken);
  // With 32 kept, the 33rd rotation forgets the first token, which is Unknown from then on and no
  // longer ends the session.
  if (session->rotated.size() > std::size_t(kRotatedKept)) {
    m_refresh.remove(session->rotated.front());
    session->rotated.pop_front();
  }
  *principal = {session->tenantId, session->userId, sessionId};
  const QByteArray next = issueRefresh(sessionId);
  *pair = {issueAccess(sessionId), next};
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
    // Sessions that ended earlier are passed over, so the ids given are just those this call
    // ended.
    if (it->userId != userId || it->ended || it.key() == keep) continue;
    it->ended = true;
    ended << it.key();
  }
  // Otherwise stepPrincipal() would still honour a sign-in begun before the sessions were ended.
  m_steps.removeIf([&](const auto &step) { return step.value().principal.userId == userId; });
  return ended;
}

bool SessionRegistry::isLive(const QString &sessionId) const {
  auto it = m_sessions.constFind(sessionId);
  return it != m_sessions.constEnd() && !it->ended && Clock::now() < it->expiresAt;
}

void SessionRegistry::revokeAccessTokens() {
  for (AccessToken &token : m_access) token.revoked = true;
}

QByteArray SessionRegistry::issueStepToken(StepKind kind, const QString &tenantId,
                                           const QString &userId) {
  // Just the expired steps go, so live ones can take the hash past this size.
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
  // Looking a step up does not use it up; that takes consumeStepToken().
  auto it = m_steps.constFind(token);
  if (token.isEmpty() || it == m_steps.constEnd() || it->kind != kind) return std::nullopt;
  if (Clock::now() >= it->expiresAt) return std::nullopt;
  return it->principal;
}

int SessionRegistry::failStep(const QByteArray &token) {
  auto it = m_steps.find(token);
  // 0 stands for an unknown token, as a known one gives at least 1. The count blocks nothing by
  // itself; acting on it is up to the caller.
  if (token.isEmpty() || it == m_steps.end()) return 0;
  return ++it->failures;
}

QStringList SessionRegistry::prune() {
  const auto now = Clock::now();
  m_lastPrune = now;
  QStringList expired;
  for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
    // Sessions already ended are not listed, as the call that ended them has reported them.
    if (it->ended || now < it->expiresAt) continue;
    it->ended = true;
    expired << it.key();
  }
  // Sessions go first, because the sweeps below drop the tokens whose session is no longer held.
  m_sessions.removeIf([](const auto &session) { return session.value().ended; });
  m_refresh.removeIf([&](const auto &token) {
    return now >= token.value().expiresAt || !m_sessions.contains(token.value().sessionId);
  });
  m_access.removeIf([&](const auto &token) {
    return now >= token.value().expiresAt || !m_sessions.contains(token.value().sessionId);
  });
  m_steps.removeIf([&](const auto &step) { return now >= step.value().expiresAt; });
  return expired;
}

// Forgets sessions and tokens alike, but the configured lifetimes stay.
void SessionRegistry::clear() {
  m_sessions.clear();
  m_access.clear();
  m_refresh.clear();
  m_steps.clear();
}
