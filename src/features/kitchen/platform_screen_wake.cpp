/*
 * Backs makePlatformScreenWake() with D-Bus; a build links either this definition or the Windows
 * one.
 */
#include "features/kitchen/dbus_screen_wake.h"
#include "features/kitchen/screen_wake.h"

std::unique_ptr<ScreenWake> makePlatformScreenWake() {
  return std::make_unique<DBusScreenWake>();
}
