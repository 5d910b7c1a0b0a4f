/*
 * Adjusts box layouts so that a state view can fill a page and sit centred in it.
 */
#include "design/page_fill.h"

#include "design/page_scaffold.h"

#include <QBoxLayout>

void claimRemainingHeight(PageScaffold *scaffold, QWidget *sliver) {
  auto *layout = qobject_cast<QBoxLayout *>(scaffold->content()->layout());
  if (!layout) return;
  const int at = layout->indexOf(sliver);
  if (at < 0) return;
  layout->setStretch(at, 1);
  // The scaffold's trailing stretch, which comes right after the last sliver, would otherwise
  // share the spare height.
  if (at + 1 < layout->count()) layout->setStretch(at + 1, 0);
}

QWidget *centredInBox(QWidget *child) {
  auto *box = new QWidget;
  auto *layout = new QVBoxLayout(box);
  layout->addStretch(1);
  layout->addWidget(child, 0, Qt::AlignHCenter);
  layout->addStretch(1);
  return box;
}
