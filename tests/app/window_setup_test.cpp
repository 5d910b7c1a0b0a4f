/*
 * Checks how the main window opens: openingSizeFor() computes a size from the free screen area
 * alone, and configureWindow() followed by showAndFocusWindow() applies it, centres the window and
 * activates it. Whatever state or focus the window had before, the pair has to leave it normal and
 * keep the focus where it was.
 */
#include "app/window_setup.h"
#include "printers.h"
#include "run_task.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

TEST(WindowSetupTest, OpeningSizeIsFixedUnlessTheScreenIsSmaller) {
  struct Case {
    QRect available;
    QSize size;
  };
  // Each side shrinks to the free area but stops at 420 × 640: 728 is below 820, so the height
  // becomes 728, while 400 × 600 gives the minimum although it does not fit. An empty area sets no
  // limit.
  const std::vector<Case> cases = {
      {QRect(0, 0, 1920, 1040), QSize(1280, 820)},
      {QRect(1920, 0, 2560, 1400), QSize(1280, 820)},
      // A 1366 × 768 laptop with its taskbar.
      {QRect(0, 0, 1366, 728), QSize(1280, 728)},
      {QRect(0, 0, 400, 600), QSize(420, 640)},
      {QRect(), QSize(1280, 820)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.available.width());
    EXPECT_EQ(openingSizeFor(c.available), c.size);
  }
}

TEST(WindowSetupTest, AnyStartStateEndsNormalCentredAndShown) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  for (const Qt::WindowStates state :
       {Qt::WindowStates(Qt::WindowMaximized), Qt::WindowStates(Qt::WindowMinimized),
        Qt::WindowStates(Qt::WindowFullScreen),
        Qt::WindowStates(Qt::WindowFullScreen | Qt::WindowMaximized)}) {
    SCOPED_TRACE(int(state));
    QWidget window;
    window.setWindowState(state);
    window.show();
    configureWindow(window);
    showAndFocusWindow(window);
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), openingSizeFor(available));
    // QRect::center() rounds to whole pixels, so a small offset is allowed.
    EXPECT_LE((window.geometry().center() - available.center()).manhattanLength(), 2);
    EXPECT_EQ(window.minimumSize(), QSize(420, 640));
    EXPECT_EQ(window.windowTitle(), "Zelpo");
    window.resize(300, 300);
    EXPECT_EQ(window.size(), QSize(420, 640));
    EXPECT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
  }
}

// A page that took the focus before the window came up (the login, when the start finds no
// stored session at once) keeps it: typing goes to its first field.
TEST(WindowSetupTest, ShowingKeepsTheFocusAPageTookBeforehand) {
  QWidget window;
  auto *field = new QLineEdit(&window);
  // A second field that the focus could wrongly move to.
  new QLineEdit(&window);
  configureWindow(window);
  field->setFocus();
  showAndFocusWindow(window);
  ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
  EXPECT_EQ(QApplication::focusWidget(), field);
}

}  // namespace
