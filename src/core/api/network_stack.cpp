#include "core/api/network_stack.h"

#include "core/logging/log_categories.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {
constexpr char kNetworkModuleName[] = "zelpo_network.so";
}  // namespace

NetworkStack::~NetworkStack() = default;

NetworkAccess *NetworkStack::access() {
  if (m_access) return m_access.get();
  // Tried once per process; a module that failed to load stays failed.
  static QString failure;
  static const MakeNetworkAccess make = loadModule(moduleCandidates(), &failure);
  if (!make) {
    m_error = failure;
    return nullptr;
  }
  m_access.reset(make());
  return m_access.get();
}

void NetworkStack::close() {
  m_access.reset();
}

QStringList NetworkStack::moduleCandidates() {
  QStringList paths;
  if (QCoreApplication::instance())
    paths << QCoreApplication::applicationDirPath() + u'/' + QLatin1String(kNetworkModuleName);
  paths << QStringLiteral(ZELPO_NETWORK_MODULE_PATH);
  return paths;
}

MakeNetworkAccess NetworkStack::loadModule(const QStringList &candidates, QString *error) {
  QStringList tried;
  for (const QString &path : candidates) {
    QLibrary module(path);
    // Kept loaded for the rest of the run: what it made lives as long as its owners.
    if (const auto make =
            reinterpret_cast<MakeNetworkAccess>(module.resolve(kMakeNetworkAccessName)))
      return make;
    tried << module.errorString();
  }
  const QString reason = QStringLiteral("the network module could not be loaded: %1")
                             .arg(tried.join(QStringLiteral("; ")));
  qCWarning(lcApi).noquote() << reason;
  if (error) *error = reason;
  return nullptr;
}
