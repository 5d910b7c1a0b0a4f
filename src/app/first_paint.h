#pragma once

#include <functional>

class QWidget;

// Runs `then` once, on the turn of the event loop after the first paint of any widget inside
// `window` (the frame has reached the screen by then), or after `latestMs` when no paint has
// come (a window that is never exposed). Nothing runs once the window is gone.
void afterFirstPaint(QWidget &window, std::function<void()> then, int latestMs = 2000);
