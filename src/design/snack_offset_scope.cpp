/*
 * Keeps the offset as a dynamic property and finds it by walking up from the widget itself.
 */
#include "design/snack_offset_scope.h"

#include <QVariant>
#include <QWidget>

namespace {
const char kSnackOffsetProperty[] = "_zelpo_snack_offset";
}

void SnackOffsetScope::set(QWidget *host, double offset) {
  host->setProperty(kSnackOffsetProperty, offset);
}

double snackOffsetOf(const QWidget *widget) {
  for (const QWidget *w = widget; w; w = w->parentWidget()) {
    const QVariant v = w->property(kSnackOffsetProperty);
    // An offset set to 0 is valid too and ends the walk.
    if (v.isValid()) return v.toDouble();
  }
  return 0;
}
