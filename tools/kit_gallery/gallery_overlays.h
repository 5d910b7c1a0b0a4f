#pragma once

#include <QString>

class KitContext;
class QWidget;

// The screens of pages, overlays and blocks: scaffold, toast, sheet, dialog, blocks.
bool isOverlayScreen(const QString &screen);
// Builds the screen's page into `page`.
void buildOverlayPage(const QString &screen, QWidget *page, KitContext &kit);
// Once the window shows: opens the toast, sheet or dialog, scrolls the scaffold.
void openOverlay(const QString &screen, QWidget *window);
