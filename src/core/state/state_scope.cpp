#include "core/state/state_scope.h"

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
