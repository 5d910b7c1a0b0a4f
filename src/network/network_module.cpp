// The network module's entry: the client loads it with its first request.
#include "network/qt_network_access.h"

extern "C" Q_DECL_EXPORT NetworkAccess *zelpoMakeNetworkAccess() {
  return new QtNetworkAccess();
}
