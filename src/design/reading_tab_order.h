#pragma once

#include <QList>

class QWidget;

// The widgets below `root` that Tab visits, in reading order: siblings row by row from the
// top, each row from the reading start (the right on a right-to-left page), a widget before
// its own children. Hidden, disabled and proxied widgets are left out.
QList<QWidget *> readingOrder(const QWidget *root);

// `moved` lies elsewhere than where it reads (a bar pinned over the page for its place in the
// content): it is read where `place` is.
void readInPlaceOf(QWidget *moved, QWidget *place);

// Keeps Tab and Backtab moving through `root` in reading order. Layouts place widgets in
// another order than they are made (a header laid over its page, a cart beside the menu), so
// the order is worked out at each key press, from where the widgets are then.
void followReadingOrder(QWidget *root);
