#pragma once

#include <QtGlobal>

// Counts slow frames in windows of 120, after 60 frames of warm-up that never count.
struct FrameBudget {
  int framesSeen = 0;
  int windowFrames = 0;
  int slowFrames = 0;

  // True exactly when this frame is the 40th slow one of its window.
  bool record(qint64 rasterMicros);
};
