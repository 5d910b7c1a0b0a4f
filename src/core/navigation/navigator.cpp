/*
 * Climbs from a widget through its parents to the first that directly owns a Navigator.
 */
#include "core/navigation/navigator.h"

#include <QWidget>

Navigator *Navigator::of(const QWidget *widget) {
  for (const QWidget *w = widget; w; w = w->parentWidget()) {
    if (auto *found = w->findChild<Navigator *>(QString(), Qt::FindDirectChildrenOnly))
      return found;
  }
  return nullptr;
}
