/*
 * Builds the labels, colours and spacers of the bill's views and empties their layouts before a
 * refill.
 */
#include "features/bill/bill_blocks.h"

#include <QLabel>
#include <QLayout>

namespace bill_blocks {

ThemedLabel *text(const QString &content, TextRole role, std::optional<TextColour> colour) {
  auto *label = new ThemedLabel(content, role, colour.value_or(TextColour(&GlassPalette::text)));
  label->setWordWrap(true);
  return label;
}

TextColour readable(QColor status) {
  // The status colour is captured by value and worked out again for each palette passed in, so no
  // palette is tied to the result.
  return TextColour([status](const GlassPalette &palette) { return palette.readable(status); });
}

QWidget *gap(int size) {
  auto *spacer = new QWidget;
  spacer->setFixedSize(size, size);
  return spacer;
}

void clear(QLayout *layout) {
  while (QLayoutItem *item = layout->takeAt(0)) {
    // takeAt hands over the item, so it is deleted here. Widgets are hidden at once because
    // deleteLater waits for the event loop; a nested layout is emptied first, since deleting its
    // item deletes the layout itself.
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->setParent(nullptr);
      widget->deleteLater();
    } else if (QLayout *inner = item->layout()) {
      clear(inner);
    }
    delete item;
  }
}

}  // namespace bill_blocks
