/*
 * Turns a role text into a Role, with waiter as the fallback.
 */
#include "role.h"

Role parseRole(QStringView text) {
  return enumFromName(text, Role::waiter);
}
