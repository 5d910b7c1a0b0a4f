#pragma once

class QLayout;
class QWidget;

// Keeps `layout`'s left and right margins at the page insets of `host`'s window class. Pages
// are built before they are in their window, and the class changes as the window is resized.
void keepPageSideInsets(QWidget *host, QLayout *layout);
