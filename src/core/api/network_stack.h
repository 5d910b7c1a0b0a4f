#pragma once

#include "core/api/network_access.h"

#include <QString>
#include <QStringList>

#include <memory>

// The client's way to the network. Qt's network stack, and the libraries it brings, live in a
// module loaded with the first request, so the start does not load them before its first frame.
class NetworkStack {
 public:
  NetworkStack() = default;
  NetworkStack(const NetworkStack &) = delete;
  NetworkStack &operator=(const NetworkStack &) = delete;
  ~NetworkStack();

  // The stack, made on first use; null when the module cannot be loaded (loadError() says why).
  NetworkAccess *access();
  const QString &loadError() const { return m_error; }
  // Ends what still runs ("cancel"); the next use makes a new stack.
  void close();

  // The first of `candidates` that loads as the network module, loaded once per process;
  // null with the reasons in `error` when none does.
  static MakeNetworkAccess loadModule(const QStringList &candidates, QString *error);
  // Next to the program, then where the build put it.
  static QStringList moduleCandidates();

 private:
  std::unique_ptr<NetworkAccess> m_access;
  QString m_error;
};
