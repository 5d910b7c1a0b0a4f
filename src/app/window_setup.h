#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// What the window opens with: its size and the pixel ratio of the display it opens on.
struct OpeningWindow {
  QSize size;
  qreal dpr = 1;
};
OpeningWindow openingWindow();
// Brings the window to its normal state: out of full screen, unmaximized, restored, 1280 × 820
// centred on the display under the pointer, at least 420 × 640, titled "Zelpo".
void configureWindow(QWidget &window);
// Restores a minimised window, shows it active and gives it the keyboard focus.
void showAndFocusWindow(QWidget &window);
// Puts the window's current size in the middle of the available area of the display that
// holds the pointer, or of the primary display when none does.
void centreWindow(QWidget &window);
// The opening size, 1280 × 820, cut to an available area that is smaller (never below the
// minimum), so the title bar stays on the screen.
QSize openingSizeFor(const QRect &available);
