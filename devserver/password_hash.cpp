#include "password_hash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <atomic>

namespace {
// Low for a development server that re-seeds before every test; still salted and stretched.
constexpr int kIterations = 2000;
constexpr int kDigestLength = 32;

std::atomic<qint64> derivations{0};

QByteArray derive(const QString &password, const QByteArray &salt) {
  ++derivations;
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                            kIterations, kDigestLength);
}
}  // namespace

PasswordHash PasswordHash::of(const QString &password) {
  PasswordHash hash;
  hash.m_salt.resize(16);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(hash.m_salt.data()),
                                        hash.m_salt.size() / int(sizeof(quint32)));
  hash.m_digest = derive(password, hash.m_salt);
  return hash;
}

qint64 PasswordHash::derivationCount() {
  return derivations;
}

bool PasswordHash::matches(const QString &password) const {
  if (m_digest.isEmpty()) return false;
  const QByteArray candidate = derive(password, m_salt);
  // Compare every byte so the time taken says nothing about where they differ.
  unsigned char difference = 0;
  for (qsizetype i = 0; i < m_digest.size(); ++i)
    difference |= static_cast<unsigned char>(candidate[i] ^ m_digest[i]);
  return difference == 0;
}
