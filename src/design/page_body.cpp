/*
 * Places page scaffolds in a screen's layout and shares out the height inside them.
 */
#include "design/page_body.h"

#include "design/page_scaffold.h"

#include <QBoxLayout>

// Does nothing unless the body is already in the scaffold's box layout.
void claimRemainingHeight(PageScaffold *scaffold, QWidget *body) {
  auto *layout = qobject_cast<QBoxLayout *>(scaffold->content()->layout());
  if (!layout) return;
  const int at = layout->indexOf(body);
  if (at < 0) return;
  layout->setStretch(at, 1);
  // The item after the body gives up its stretch, or the two would share the spare height.
  if (at + 1 < layout->count()) layout->setStretch(at + 1, 0);
}

QWidget *centredInBody(QWidget *child) {
  auto *box = new QWidget;
  auto *layout = new QVBoxLayout(box);
  // Equal stretches above and below keep the child in the middle.
  layout->addStretch(1);
  layout->addWidget(child, 0, Qt::AlignHCenter);
  layout->addStretch(1);
  return box;
}

PageScaffold *placeScaffold(QVBoxLayout *layout, PageScaffold *previous, PageScaffold *next,
                            QWidget *body) {
  claimRemainingHeight(next, body);
  if (previous) {
    // The layout hands back the item it held for the old page; it is ours to delete.
    delete layout->replaceWidget(previous, next);
    // replaceWidget() only takes the old page out of the layout, so it is deleted separately.
    delete previous;
  } else {
    layout->addWidget(next);
  }
  return next;
}
