#pragma once

class QLayout;
class QWidget;

// Keeps `layout`'s left and right margins such that its content lies in the page's column
// (none when `host` lies in the column already); outside a page, at the page insets of the
// window's class. Pages are built before they are in their window, and the column follows the
// window as it is resized.
void keepPageSideInsets(QWidget *host, QLayout *layout);
// The same on a page only; elsewhere the margins stay none.
void keepPageColumnInsets(QWidget *host, QLayout *layout);
