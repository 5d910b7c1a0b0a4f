#pragma once

class QWidget;

// Marks a subtree as lying on a glass bar (a header or section bar with content under it);
// controls below drop their own glass for flat fills there.
namespace GlassBarScope {
void set(QWidget *host, bool onGlassBar);
}

// The mark of the nearest marked ancestor, false without one.
bool insideGlassBar(const QWidget *widget);
