#pragma once

#include <QRectF>

// `box`, laid out from the left of `area`, moved to where it belongs when the reading starts
// at the right: controls that paint their own icon and label mirror through it.
inline QRectF fromReadingStart(const QRectF &box, const QRectF &area, bool rightToLeft) {
  if (!rightToLeft) return box;
  return QRectF(area.left() + area.right() - box.right(), box.top(), box.width(), box.height());
}
