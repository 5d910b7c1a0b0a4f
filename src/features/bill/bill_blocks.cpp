#include "features/bill/bill_blocks.h"

#include "design/kit_widget.h"

#include <QLabel>
#include <QLayout>

namespace bill_blocks {

QLabel *text(const KitWidget &owner, const QString &content, TextRole role,
             std::optional<QColor> colour) {
  auto *label = new QLabel(content);
  label->setWordWrap(true);
  label->setTextFormat(Qt::PlainText);
  const TextStyle &style = owner.theme().style(role);
  label->setFont(style.font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour.value_or(owner.glass().text));
  label->setPalette(palette);
  return label;
}

QWidget *gap(int size) {
  auto *spacer = new QWidget;
  spacer->setFixedSize(size, size);
  return spacer;
}

void clear(QLayout *layout) {
  while (QLayoutItem *item = layout->takeAt(0)) {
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
