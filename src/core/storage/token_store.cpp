#include "core/storage/token_store.h"

#include "core/logging/log_categories.h"
#include "core/storage/session_bus.h"

#include <QLoggingCategory>
#include <QTimer>
#include <QUuid>

#include <qt6keychain/keychain.h>
#include <QCoro/QCoroSignal>

#include <memory>

namespace {
const QString refreshTokenKey = QStringLiteral("zelpo.refresh_token");
const QString tenantSlugKey = QStringLiteral("zelpo.tenant_slug");
const QString deviceIdKey = QStringLiteral("zelpo.device_id");

template <class JobType>
std::unique_ptr<JobType> makeJob(const QString &service, const QString &key) {
  auto job = std::make_unique<JobType>(service);
  job->setAutoDelete(false);
  // Secrets never go to a plain-text file, whatever the platform offers.
  job->setInsecureFallback(false);
  job->setKey(key);
  return job;
}

// Some back ends finish inside start(); starting from the event loop lets the await
// connect to finished() first.
QCoro::Task<> runJob(QKeychain::Job &job) {
  QTimer::singleShot(0, &job, &QKeychain::Job::start);
  co_await qCoro(&job, &QKeychain::Job::finished);
}
}  // namespace

TokenStore::TokenStore(QString service) : m_service(std::move(service)) {}

void TokenStore::fallBackToMemory(int errorCode, const QString &errorText) {
  m_memory.emplace();
  // The error text comes from the store's transport (D-Bus); it never holds a secret.
  const QString warning = QStringLiteral(
      "The secure store is unavailable (error %1: %2); the session is kept for this run only");
  qCWarning(lcStorage).noquote() << warning.arg(errorCode).arg(errorText);
}

bool TokenStore::keepsInMemory() {
  // Without a session bus no secure store can answer: asking would only load its libraries
  // (and, with a display, could launch a bus that outlives the client).
  if (!m_memory && !sessionBusReachable()) {
    m_memory.emplace();
    qCWarning(lcStorage) << "No session bus: the session is kept for this run only";
  }
  return m_memory.has_value();
}

QCoro::Task<std::optional<QString>> TokenStore::read(QString key) {
  if (!keepsInMemory()) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    const std::weak_ptr<const bool> alive = m_alive;
    co_await runJob(*job);
    if (alive.expired()) co_return std::nullopt;
    if (job->error() == QKeychain::NoError) co_return job->textData();
    if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
    if (!m_memory) fallBackToMemory(job->error(), job->errorString());
  }
  const auto it = m_memory->constFind(key);
  co_return it == m_memory->cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<> TokenStore::write(QString key, QString value) {
  if (!keepsInMemory()) {
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    const std::weak_ptr<const bool> alive = m_alive;
    co_await runJob(*job);
    if (alive.expired()) co_return;
    if (job->error() == QKeychain::NoError) co_return;
    if (!m_memory) fallBackToMemory(job->error(), job->errorString());
  }
  m_memory->insert(key, value);
}

QCoro::Task<> TokenStore::remove(QString key) {
  if (!keepsInMemory()) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    const std::weak_ptr<const bool> alive = m_alive;
    co_await runJob(*job);
    if (alive.expired()) co_return;
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound) co_return;
    if (!m_memory) fallBackToMemory(job->error(), job->errorString());
  }
  m_memory->remove(key);
}

QCoro::Task<> TokenStore::writeRefreshToken(QString token) {
  return write(refreshTokenKey, std::move(token));
}

QCoro::Task<std::optional<QString>> TokenStore::readRefreshToken() {
  return read(refreshTokenKey);
}

QCoro::Task<> TokenStore::deleteRefreshToken() {
  return remove(refreshTokenKey);
}

QCoro::Task<> TokenStore::writeTenantSlug(QString slug) {
  return write(tenantSlugKey, std::move(slug));
}

QCoro::Task<std::optional<QString>> TokenStore::readTenantSlug() {
  return read(tenantSlugKey);
}

QCoro::Task<QString> TokenStore::loadDeviceId() {
  const std::weak_ptr<const bool> alive = m_alive;
  const std::optional<QString> stored = co_await read(deviceIdKey);
  if (alive.expired()) co_return QString();
  if (stored && !stored->isEmpty()) co_return *stored;
  // QUuid::createUuid draws a random version-4 UUID; its text form is lower-case.
  const QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces);
  co_await write(deviceIdKey, fresh);
  co_return fresh;
}
