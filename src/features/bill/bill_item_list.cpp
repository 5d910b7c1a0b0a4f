/*
 * Lays out a bill's items as rows in one column and turns each row's signals into list signals
 * that carry the item. The rights passed in and the item's own state decide, once at construction,
 * what a row offers, so a changed bill or changed rights need a new list.
 */
#include "features/bill/bill_item_list.h"

#include "design/divider_line.h"
#include "features/bill/bill_item_row.h"

#include <QVBoxLayout>

namespace {
GlassStyle listStyle() {
  GlassStyle style;
  style.radius = 32;
  style.padding = QMarginsF(16, 8, 16, 8);
  return style;
}
}  // namespace

BillItemList::BillItemList(const Translations &translations, const Bill &bill, bool canCancel,
                           bool allowDiscount, bool allowComp, QWidget *parent)
    : GlassSurface(listStyle(), parent) {
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  bool first = true;
  for (const BillItem &item : bill.items()) {
    // The divider goes before each row but the first, so three items get two dividers and an empty
    // bill gets none.
    if (!first) column->addWidget(new DividerLine(0));
    first = false;
    const bool comped = isComped(bill, item.id());
    const bool adjustable = (allowDiscount || allowComp) && !item.cancelled() && !comped;
    // Rights play no part here, and a comped line that is ready can still be served.
    const bool servable = item.prepStatus() == QLatin1String("ready") && !item.cancelled();
    auto *row = new BillItemRow(translations, item, comped, adjustable, servable, content);
    row->setObjectName(QStringLiteral("line-") + item.id());
    const bool tappable = canCancel && !item.cancelled();
    row->setTapEnabled(tappable);
    // The item is captured by value, because the bill is only a reference that may be gone when
    // the signal fires.
    if (tappable)
      connect(row, &Pressable::tapped, this, [this, item] { emit cancelRequested(item); });
    connect(row, &BillItemRow::adjustRequested, this, [this, item] { emit adjustRequested(item); });
    connect(row, &BillItemRow::serveRequested, this, [this, item] { emit serveRequested(item); });
    column->addWidget(row);
  }
  setChild(content);
}

bool BillItemList::isComped(const Bill &bill, const QString &itemId) {
  for (const Adjustment &adjustment : bill.adjustments())
    if (adjustment.kind() == QLatin1String("comp") && adjustment.itemId() == itemId) return true;
  return false;
}
