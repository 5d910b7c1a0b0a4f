/*
 * Skips the warm-up frames, then counts slow frames window by window and reports the one that
 * reaches the limit.
 */
#include "design/frame_budget.h"

#include "design/design_tokens.h"

bool FrameBudget::record(qint64 rasterMicros) {
  if (framesSeen < tokens::watchdog::warmupFrames) {
    ++framesSeen;
    return false;
  }
  ++windowFrames;
  bool lower = false;
  if (rasterMicros > tokens::watchdog::slowMicros) {
    ++slowFrames;
    // Equality keeps later slow frames of the same window from reporting again.
    lower = slowFrames == tokens::watchdog::slowFramesToLower;
  }
  if (windowFrames >= tokens::watchdog::windowFrames) windowFrames = slowFrames = 0;
  return lower;
}
