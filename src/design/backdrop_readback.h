#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>

// What lay beneath a panel when it last painted, read back from the window's backing store.
// When only part of the panel repaints (a caret, a hover), the pixels of the panel outside that
// part are still the panel's own from the last frame, not what lies beneath it; the copy kept
// here stands in for them, so the frost comes out the same wherever the panel repaints.
class BackdropReadback {
 public:
  // The pixels beneath the panel in `area` of `target` (device pixels): read from `target`
  // except in `stale` (the part of the panel not repainted now), which the last read of the
  // same area gives.
  QImage read(const QImage &target, const QRect &area, const QRegion &stale);

 private:
  QImage m_pixels;  // The last read: `m_area` of the target it came from.
  QRect m_area;
  const uchar *m_target = nullptr;
  QSize m_targetSize;
};
