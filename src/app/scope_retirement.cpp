/*
 * Holds a scope until the last of its listed users is destroyed, by counting their destroyed
 * signals, and then lets it go.
 */
#include "app/scope_retirement.h"

#include "core/state/state_scope.h"

namespace {

class ScopeRetirement : public QObject {
 public:
  ScopeRetirement(std::unique_ptr<StateScope> scope, const QList<QPointer<QObject>> &users,
                  QObject *owner)
      : QObject(owner), m_scope(std::move(scope)) {
    for (const QPointer<QObject> &user : users) {
      // A user already gone sends no signal, so counting it would keep the scope waiting.
      if (!user) continue;
      ++m_waiting;
      connect(user, &QObject::destroyed, this, [this] {
        // With two users the first signal leaves 1 and the second 0. The user is still inside its
        // destructor then, so the scope goes on a later turn.
        if (--m_waiting == 0) deleteLater();
      });
    }
  }
  bool done() const { return m_waiting == 0; }

 private:
  std::unique_ptr<StateScope> m_scope;
  int m_waiting = 0;
};

}  // namespace

void retireScopeAfter(std::unique_ptr<StateScope> scope, const QList<QPointer<QObject>> &users,
                      QObject *owner) {
  auto *retirement = new ScopeRetirement(std::move(scope), users, owner);
  // With nobody to wait for, no signal would come to end it.
  if (retirement->done()) delete retirement;
}
