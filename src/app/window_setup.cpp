/*
 * Works out the opening size and place of the main window from the display under the pointer, and
 * brings the window to the front. The size calculation is a function of the available area alone,
 * so it can be used before a window exists.
 */
#include "app/window_setup.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace {
constexpr QSize kWindowSize(1280, 820);
constexpr QSize kMinimumSize(420, 640);

// No screen contains the pointer when it lies outside them all; the result is null only when there
// is no primary screen either.
QScreen *screenUnderPointer() {
  QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
  return screen ? screen : QGuiApplication::primaryScreen();
}
}  // namespace

// The minimum is applied last and so wins: an area of 1366 × 728 gives 1280 × 728, while 400 × 600
// gives 420 × 640. An empty area leaves the full size.
QSize openingSizeFor(const QRect &available) {
  if (available.isEmpty()) return kWindowSize;
  return kWindowSize.boundedTo(available.size()).expandedTo(kMinimumSize);
}

OpeningWindow openingWindow() {
  QScreen *screen = screenUnderPointer();
  if (!screen) return {openingSizeFor(QRect()), 1};
  return {openingSizeFor(screen->availableGeometry()), screen->devicePixelRatio()};
}

void configureWindow(QWidget &window) {
  Qt::WindowStates states = window.windowState();
  states &= ~(Qt::WindowFullScreen | Qt::WindowMaximized | Qt::WindowMinimized);
  window.setWindowState(states);
  // The resize must come before centring, because centreWindow() places the window by its current
  // size.
  window.resize(openingWindow().size);
  centreWindow(window);
  window.setMinimumSize(kMinimumSize);
  window.setWindowTitle(QStringLiteral("Zelpo"));
}

void showAndFocusWindow(QWidget &window) {
  if (window.isMinimized()) window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
  window.show();
  window.raise();
  window.activateWindow();
  // A page already shown inside (the login, when no stored session is found at once) has given
  // its field the focus; the window only takes it when nothing inside has it.
  if (QWidget *inside = window.focusWidget(); inside && inside != &window)
    inside->setFocus(Qt::ActiveWindowFocusReason);
  else
    window.setFocus(Qt::ActiveWindowFocusReason);
}

void centreWindow(QWidget &window) {
  QScreen *screen = screenUnderPointer();
  if (!screen) return;
  window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                         screen->availableGeometry()));
}
