/*
 * Sorts window widths into layout classes and derives the page insets from the class of a widget's
 * window.
 */
#include "design/window_class.h"

#include "design/design_tokens.h"

#include <QWidget>

#include <cmath>

WindowClass windowClassForWidth(double w) {
  if (std::isnan(w)) return WindowClass::compact;
  if (w >= tokens::size::expandedFrom) return WindowClass::expanded;
  if (w >= tokens::size::compactBelow) return WindowClass::medium;
  return WindowClass::compact;
}

WindowClass windowClassOf(const QWidget *widget) {
  // The top-level window is measured, not the widget; a null widget counts as zero wide.
  return windowClassForWidth(widget ? widget->window()->width() : 0);
}

QMarginsF pagePadding(WindowClass c) {
  // Left, top, right, bottom.
  return c == WindowClass::compact ? QMarginsF(16, 16, 16, 0) : QMarginsF(8, 16, 24, 0);
}

QMarginsF pagePadding(const QWidget *widget) {
  return pagePadding(windowClassOf(widget));
}
