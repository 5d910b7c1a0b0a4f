#pragma once

#include <chrono>

// The quiet time after the last realtime event before a live list reloads; tests shorten it.
struct LiveReloadDelays {
  std::chrono::milliseconds kitchen{250};
  std::chrono::milliseconds tables{300};
  std::chrono::milliseconds floorSummary{500};
};
