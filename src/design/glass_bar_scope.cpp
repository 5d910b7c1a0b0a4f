#include "design/glass_bar_scope.h"

#include <QWidget>

namespace {
const char kProperty[] = "_zelpo_glass_bar";
}

void GlassBarScope::set(QWidget *host, bool onGlassBar) {
  const QVariant old = host->property(kProperty);
  if (old.isValid() && old.toBool() == onGlassBar) return;
  host->setProperty(kProperty, onGlassBar);
  // Everything below may draw differently now.
  host->update();
  for (QWidget *w : host->findChildren<QWidget *>()) w->update();
}

bool insideGlassBar(const QWidget *widget) {
  for (const QWidget *w = widget; w; w = w->parentWidget()) {
    const QVariant v = w->property(kProperty);
    if (v.isValid()) return v.toBool();
  }
  return false;
}
