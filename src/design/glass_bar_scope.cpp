/*
 * Keeps the mark as a dynamic property on the host and finds it by climbing the parents, so the
 * nearest mark wins, even a false one.
 */
#include "design/glass_bar_scope.h"

#include <QWidget>

namespace {
const char kGlassBarProperty[] = "_zelpo_glass_bar";
}

void GlassBarScope::set(QWidget *host, bool onGlassBar) {
  const QVariant old = host->property(kGlassBarProperty);
  // An unset property differs from false: a first false is still stored, as it overrides a true
  // further up.
  if (old.isValid() && old.toBool() == onGlassBar) return;
  host->setProperty(kGlassBarProperty, onGlassBar);
  // Everything below may draw differently now.
  host->update();
  for (QWidget *w : host->findChildren<QWidget *>()) w->update();
}

bool insideGlassBar(const QWidget *widget) {
  for (const QWidget *w = widget; w; w = w->parentWidget()) {
    const QVariant v = w->property(kGlassBarProperty);
    if (v.isValid()) return v.toBool();
  }
  return false;
}
