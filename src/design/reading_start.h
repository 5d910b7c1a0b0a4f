#pragma once

#include <QRectF>

class QLabel;

// `box`, laid out from the left of `area`, moved to where it belongs when the reading starts
// at the right: controls that paint their own icon and label mirror through it.
inline QRectF fromReadingStart(const QRectF &box, const QRectF &area, bool rightToLeft) {
  if (!rightToLeft) return box;
  return QRectF(area.left() + area.right() - box.right(), box.top(), box.width(), box.height());
}

// A leading or trailing alignment as the absolute side it means in `direction`.
Qt::Alignment readingAlignment(Qt::Alignment logical, Qt::LayoutDirection direction);

// The label's leading or trailing alignment follows the widget's reading direction, not its
// text's: a Latin name on an Arabic page starts at the right like the rest.
void keepAlignedToReadingStart(QLabel *label);

// Marks a widget whose texts end its row on purpose (an amount after its label): they sit at
// the reading end, the left in right-to-left.
inline constexpr char kReadingEndProperty[] = "readingEnd";

// The label's text at the reading end whatever its letters, marked as meant so.
void keepAlignedToReadingEnd(QLabel *label);
