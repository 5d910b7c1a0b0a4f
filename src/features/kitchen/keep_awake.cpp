/*
 * Passes only real changes on to the wake lock, so repeated calls cost nothing.
 */
#include "features/kitchen/keep_awake.h"

#include "features/kitchen/screen_wake.h"

KeepAwake::~KeepAwake() {
  if (m_active) m_wake.setEnabled(false);
}

void KeepAwake::setActive(bool active) {
  if (active == m_active) return;
  m_active = active;
  m_wake.setEnabled(active);
}
