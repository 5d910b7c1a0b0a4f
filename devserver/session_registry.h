#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <chrono>
#include <deque>
#include <optional>

// Who a token speaks for.
struct Principal {
  QString tenantId;
  QString userId;
  QString sessionId;
};

// The tokens of signed-in sessions and of the unfinished sign-in steps (two-factor, forced
// password change). Tokens are random and never written anywhere.
class SessionRegistry {
 public:
  using Clock = std::chrono::steady_clock;

  struct TokenPair {
    QByteArray accessToken;
    QByteArray refreshToken;
  };

  enum class AccessCheck { Valid, Unknown, Expired, Revoked };
  // Ended: this very call ended the session (a rotated token again, or an expired one); the
  // principal names it, so its sockets can be closed.
  enum class RefreshCheck { Rotated, Unknown, Revoked, Ended };
  enum class StepKind { Totp, PasswordChange };

  void setAccessTokenLifetime(std::chrono::milliseconds lifetime) { m_accessLifetime = lifetime; }
  std::chrono::milliseconds accessTokenLifetime() const { return m_accessLifetime; }
  // A session not renewed for this long has ended.
  void setRefreshTokenLifetime(std::chrono::milliseconds lifetime) { m_refreshLifetime = lifetime; }

  TokenPair openSession(const QString &tenantId, const QString &userId);
  AccessCheck checkAccess(const QByteArray &token, Principal *principal = nullptr) const;
  // Revokes the presented refresh token and gives a new pair of the same session. A refresh
  // token presented again after its rotation ends the whole session: someone holds a copy. The
  // last `kRotatedKept` rotated tokens of a session are remembered for that.
  RefreshCheck rotate(const QByteArray &refreshToken, TokenPair *pair, Principal *principal);
  // Ends the session of the refresh token: its refresh and access tokens are revoked. Gives
  // the session's id, none when the token names no live session.
  std::optional<QString> endSession(const QByteArray &refreshToken);
  // Ends the user's sessions but `keep`, and drops the user's unfinished sign-in steps; gives
  // the ids of the sessions ended.
  QStringList endSessionsOf(const QString &userId, const QString &keep = {});
  bool isLive(const QString &sessionId) const;
  // Revokes every access token but keeps the sessions, so a renewal still succeeds.
  void revokeAccessTokens();

  QByteArray issueStepToken(StepKind kind, const QString &tenantId, const QString &userId);
  std::optional<Principal> stepPrincipal(StepKind kind, const QByteArray &token) const;
  void consumeStepToken(const QByteArray &token) { m_steps.remove(token); }
  // Counts a wrong answer to the step; gives how many there were so far.
  int failStep(const QByteArray &token);

  // Drops what can answer no more: expired and ended sessions with their tokens, expired
  // access and step tokens. Gives the ids of the sessions that ended by expiring.
  QStringList prune();
  // Whether a minute has passed since the last prune.
  bool pruneDue() const { return Clock::now() - m_lastPrune >= std::chrono::minutes(1); }
  // Tokens and sessions held, for tests of the pruning.
  qsizetype heldCount() const {
    return m_sessions.size() + m_access.size() + m_refresh.size() + m_steps.size();
  }

  void clear();

  static QByteArray randomToken();
  static constexpr qsizetype kRotatedKept = 32;

 private:
  struct Session {
    QString tenantId;
    QString userId;
    bool ended = false;
    Clock::time_point expiresAt;     // that of its newest refresh token
    std::deque<QByteArray> rotated;  // its latest rotated refresh tokens, oldest first
  };
  struct AccessToken {
    QString sessionId;
    Clock::time_point expiresAt;
    bool revoked = false;
  };
  struct RefreshToken {
    QString sessionId;
    Clock::time_point expiresAt;
    bool revoked = false;
  };
  struct StepToken {
    StepKind kind = StepKind::Totp;
    Principal principal;
    Clock::time_point expiresAt;
    int failures = 0;
  };
  QByteArray issueAccess(const QString &sessionId);
  QByteArray issueRefresh(const QString &sessionId);

  std::chrono::milliseconds m_accessLifetime = std::chrono::minutes(15);
  std::chrono::milliseconds m_refreshLifetime = std::chrono::days(30);
  Clock::time_point m_lastPrune = Clock::now();
  QHash<QString, Session> m_sessions;
  QHash<QByteArray, AccessToken> m_access;
  QHash<QByteArray, RefreshToken> m_refresh;
  QHash<QByteArray, StepToken> m_steps;
};
