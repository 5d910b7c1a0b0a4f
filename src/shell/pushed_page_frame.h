#pragma once

class QVBoxLayout;
class QWidget;
class StateScope;

// The frame of a page pushed over the shell, which then lies hidden under it: the ambient
// background filling `page` and, above the page's own column, the offline strip the shell would
// show. Returns the column, for the page to fill below the strip.
QVBoxLayout *framePushedPage(QWidget *page, StateScope &scope);
