#pragma once

#include "design/app_theme.h"
#include "design/themed_label.h"

#include <QColor>
#include <QString>

#include <optional>

class QLayout;
class QLabel;
class QWidget;

// Small building blocks the bill's views are put together from.
namespace bill_blocks {

inline const QColor kGreen = QColor(0x2F, 0xB6, 0x7C);
inline const QColor kAmber = QColor(0xF2, 0xA9, 0x3B);
inline const QColor kRed = QColor(0xE5, 0x48, 0x4D);

// A wrapping text in a role of the type scale in force; `colour` replaces the role's. Both
// follow the theme.
ThemedLabel *text(const QString &content, TextRole role,
                  std::optional<TextColour> colour = std::nullopt);
// A status colour pushed to read on glass in the palette in force.
TextColour readable(QColor status);
QWidget *gap(int size);
// Removes and deletes every item of the layout; widgets go later, so a tap may delete its own.
void clear(QLayout *layout);

}  // namespace bill_blocks
