#include "core/state/state_scope.h"

#include <QtDebug>

StateScope::~StateScope() {
  // Newest first: a service outlives everything that depends on it. A service that is
  // being destroyed is no longer found, so a late read cannot reach a dead object.
  while (!m_order.empty()) {
    std::unique_ptr<Holder> last = std::move(m_order.back());
    m_order.pop_back();
    m_services.erase(last->key);
    last.reset();
  }
}

void StateScope::refuseSignInState(const char *typeName) {
  // A wiring fault: the service is still made, but it will outlive the sign-in.
  qCritical("StateScope: %s belongs to a sign-in, not to the application scope", typeName);
  Q_ASSERT_X(false, "StateScope::read", "a sign-in's state read from the application scope");
}
