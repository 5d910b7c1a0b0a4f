#pragma once

#include "core/state/state_scope.h"

#include <memory>

// screenWakeProvider: keeps the display from dimming or locking while the kitchen is shown.
// Asking never waits for the platform, and every failure is ignored: the board works
// without it.
class ScreenWake {
 public:
  virtual ~ScreenWake() = default;
  virtual void setEnabled(bool on) = 0;
};

// The platform's own wake lock: the thread's execution state on Windows, the freedesktop
// screen saver over the session bus elsewhere (nothing happens without one).
std::unique_ptr<ScreenWake> makePlatformScreenWake();

template <>
struct ServiceFactory<ScreenWake> {
  static std::unique_ptr<ScreenWake> create(StateScope &) { return makePlatformScreenWake(); }
};
