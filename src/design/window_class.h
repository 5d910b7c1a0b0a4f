#pragma once

#include <QMarginsF>

class QWidget;

// Layout classes by window width; the order is part of the contract (shell layouts compare it).
enum class WindowClass { compact, medium, expanded };

WindowClass windowClassForWidth(double logicalWidth);
// The class of the window `widget` belongs to.
WindowClass windowClassOf(const QWidget *widget);

// Insets of page content; absolute left and right, not mirrored for right-to-left text.
QMarginsF pagePadding(WindowClass windowClass);
QMarginsF pagePadding(const QWidget *widget);
