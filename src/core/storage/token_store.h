#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// Session secrets and the device identity in the platform's secure credential store (the
// Secret Service on Linux, the credential store on Windows). Nothing here ever goes to the
// preferences or a file. When no secure store is reachable the secrets live in memory for
// this run only, so the client still works (no session survives a restart).
class TokenStore {
 public:
  explicit TokenStore(QString service = QStringLiteral("Zelpo"));
  TokenStore(const TokenStore &) = delete;
  TokenStore &operator=(const TokenStore &) = delete;

  QCoro::Task<> writeRefreshToken(QString token);
  QCoro::Task<std::optional<QString>> readRefreshToken();
  QCoro::Task<> deleteRefreshToken();

  QCoro::Task<> writeTenantSlug(QString slug);
  QCoro::Task<std::optional<QString>> readTenantSlug();

  // The stored device id, or a new random version-4 UUID that is stored first.
  QCoro::Task<QString> loadDeviceId();

  // True once the secure store failed and the secrets are kept in memory.
  bool keepsSecretsInMemory() const { return m_memory.has_value(); }

 private:
  QCoro::Task<std::optional<QString>> read(QString key);
  QCoro::Task<> write(QString key, QString value);
  QCoro::Task<> remove(QString key);
  void fallBackToMemory(int errorCode, const QString &errorText);
  // Switches to memory first when no session bus can be reached; true when in memory.
  bool keepsInMemory();

  QString m_service;
  std::optional<QHash<QString, QString>> m_memory;
  // Expires with the store: a job that finishes after the store has gone touches nothing.
  std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};
