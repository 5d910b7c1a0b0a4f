#pragma once

class QWidget;

// The bottom offset by which toasts shown over a subtree are lifted above its bottom bar.
namespace SnackOffsetScope {
void set(QWidget *host, double offset);
}

// The offset of the nearest ancestor that sets one, 0 without one.
double snackOffsetOf(const QWidget *widget);
