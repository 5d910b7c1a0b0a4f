/*
 * Takes the Windows settings first, then lets the environment override them, each platform result
 * being the fallback for an unset variable.
 */
#include "design/accessibility_flags.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Returns the override from the environment, or `fallback` when it is unset.
bool fromEnvironment(const char *name, bool fallback) {
  if (!qEnvironmentVariableIsSet(name)) return fallback;
  // Text that is no integer counts as 0, so a variable set to "true" turns its flag off.
  return qEnvironmentVariableIntValue(name) != 0;
}

}  // namespace

AccessibilityFlags platformAccessibilityFlags() {
  AccessibilityFlags flags;
#ifdef Q_OS_WIN
  HIGHCONTRASTW hc{};
  // Windows requires the structure's size here before the call.
  hc.cbSize = sizeof(hc);
  if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0))
    flags.highContrast = (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
  BOOL animations = TRUE;
  if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0))
    flags.reduceMotion = !animations;
#endif
  flags.highContrast = fromEnvironment("ZELPO_HIGH_CONTRAST", flags.highContrast);
  flags.reduceMotion = fromEnvironment("ZELPO_REDUCE_MOTION", flags.reduceMotion);
  return flags;
}
