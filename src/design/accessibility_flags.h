#pragma once

// What the platform asks of the drawing: no translucency, no motion.
struct AccessibilityFlags {
  bool highContrast = false;
  bool reduceMotion = false;
  bool operator==(const AccessibilityFlags &) const = default;
};

// Reads the flags from the platform (Windows' accessibility settings; other platforms do not
// say). ZELPO_HIGH_CONTRAST and ZELPO_REDUCE_MOTION ("1" or "0") take precedence.
AccessibilityFlags platformAccessibilityFlags();
