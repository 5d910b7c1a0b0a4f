/*
 * Drives a real GlassButton in a shown window with synthetic mouse and key events, then reads back
 * what it reports: taps and long presses counted by signal spies, focus ring, scale and opacity.
 * Each test builds its own Fixture, which waits for the window to become active. Long presses and
 * animations advance in the event loop, so those checks wait or poll; read at once, they could see
 * the state from before. The last test judges grabbed pixels instead.
 */
#include "design/pressable.h"
#include "design/colour_math.h"
#include "design/glass_button.h"
#include "design/kit_context.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A window with its own kit context, so each test sets the flags it needs.
struct Fixture {
  // Declared first because the kit and the button take it as parent; the window deletes its
  // children, so nothing here frees the two pointers.
  QWidget window;
  KitContext *kit = new KitContext(&window);
  GlassButton *button =
      new GlassButton(QStringLiteral("Send"), GlassButtonVariant::primary, &window);

  explicit Fixture(bool reduceMotion = false) {
    kit->setAccessibility({.highContrast = false, .reduceMotion = reduceMotion});
    window.resize(300, 120);
    button->setGeometry(20, 20, button->sizeHint().width(), button->sizeHint().height());
    window.show();
    window.activateWindow();
    // ASSERT_TRUE cannot be used in a constructor, so a window that fails to activate is recorded
    // as a failure and the test goes on. The focus checks need an active window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
};

TEST(Pressable, EnterReturnAndSpaceActivate) {
  Fixture f;
  QSignalSpy taps(f.button, &Pressable::tapped);
  f.button->clearFocus();  // Activating the window may have focused it without a ring.
  // Setting focus on a widget that already has it sends no focus event, so without the clearFocus
  // above the Tab reason could be lost.
  f.button->setFocus(Qt::TabFocusReason);
  QTest::keyClick(f.button, Qt::Key_Return);
  QTest::keyClick(f.button, Qt::Key_Enter);
  QTest::keyClick(f.button, Qt::Key_Space);
  EXPECT_EQ(taps.count(), 3);
  EXPECT_TRUE(f.button->isFocusShown());
}

TEST(Pressable, ClickTapsAndReleaseOutsideDoesNot) {
  Fixture f;
  QSignalSpy taps(f.button, &Pressable::tapped);
  QTest::mouseClick(f.button, Qt::LeftButton, {}, f.button->rect().center());
  EXPECT_EQ(taps.count(), 1);
  QTest::mousePress(f.button, Qt::LeftButton, {}, f.button->rect().center());
  // The point is relative to the button, so this release lands beyond its top left corner but is
  // still delivered to the button.
  QTest::mouseRelease(f.button, Qt::LeftButton, {}, QPoint(-5, -5));
  EXPECT_EQ(taps.count(), 1);
}

TEST(Pressable, DisabledTakesNoTapNoFocusAndShowsDimmedButStillLongPresses) {
  Fixture f;
  f.button->setTapEnabled(false);
  f.button->setLongPressEnabled(true);
  QSignalSpy taps(f.button, &Pressable::tapped);
  QSignalSpy longPresses(f.button, &Pressable::longPressed);
  QTest::mouseClick(f.button, Qt::LeftButton, {}, f.button->rect().center());
  EXPECT_EQ(f.button->focusPolicy(), Qt::NoFocus);  // Keyboard navigation skips it.
  // keyClick delivers to the button itself, focused or not, so this tests the key handling apart
  // from the focus policy.
  QTest::keyClick(f.button, Qt::Key_Space);
  EXPECT_EQ(taps.count(), 0);
  EXPECT_EQ(f.button->cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(f.button->isEnabled());  // Still receives the mouse for the long press.
  QTest::mousePress(f.button, Qt::LeftButton, {}, f.button->rect().center());
  EXPECT_TRUE(QTest::qWaitFor([&] { return longPresses.count() == 1; }, 2000));
  QTest::mouseRelease(f.button, Qt::LeftButton, {}, f.button->rect().center());
  EXPECT_EQ(taps.count(), 0);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return std::abs(f.button->contentOpacity() - 0.45) < 1e-9; }, 1000));
  EXPECT_EQ(f.button->scale(), 1.0);
}

TEST(Pressable, PressScalesDownAndLongPressDoesNotTap) {
  Fixture f;
  f.button->setLongPressEnabled(true);
  QSignalSpy taps(f.button, &Pressable::tapped);
  QTest::mousePress(f.button, Qt::LeftButton, {}, f.button->rect().center());
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.button->scale() < 0.97; }, 1000));
  // The hold has to outlast the long-press delay; with a longer delay the release would count as
  // an ordinary tap and fail the check below.
  QTest::qWait(600);
  QTest::mouseRelease(f.button, Qt::LeftButton, {}, f.button->rect().center());
  EXPECT_EQ(taps.count(), 0);
}

TEST(Pressable, ReducedMotionNeverScales) {
  Fixture f(true);
  QTest::mousePress(f.button, Qt::LeftButton, {}, f.button->rect().center());
  // Gives an animation time to show: right after the press, a scale that had only begun to move
  // could still read 1.0.
  QTest::qWait(200);
  EXPECT_EQ(f.button->scale(), 1.0);
  EXPECT_TRUE(f.button->isPressed());
  QTest::mouseRelease(f.button, Qt::LeftButton, {}, f.button->rect().center());
}

TEST(Pressable, ExposedAsAButtonWithItsLabel) {
  Fixture f;
  EXPECT_EQ(f.button->accessibleName(), QStringLiteral("Send"));
  EXPECT_EQ(f.button->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(f.button->cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace

namespace {

// Focus given back by the app (a sheet closing) shows the ring only when the keyboard was in
// use; Tab always shows it, a click never.
TEST(Pressable, FocusRingFollowsKeyboardUseOnly) {
  Fixture f;
  auto *other = new GlassButton(QStringLiteral("Other"), GlassButtonVariant::glass, &f.window);
  other->setGeometry(20, 80, 100, 40);
  other->show();
  QTest::mouseClick(f.button, Qt::LeftButton);
  EXPECT_FALSE(f.button->isFocusShown()) << "a click";
  other->setFocus(Qt::OtherFocusReason);
  f.button->setFocus(Qt::OtherFocusReason);
  EXPECT_FALSE(f.button->isFocusShown()) << "given back after a click";

  QTest::keyClick(f.button, Qt::Key_Tab);
  EXPECT_TRUE(other->isFocusShown()) << "Tab";
  // The same focus reason as the hand-back above that showed no ring; only the last input differs,
  // Tab here and a click there.
  f.button->setFocus(Qt::OtherFocusReason);
  EXPECT_TRUE(f.button->isFocusShown()) << "given back while the keyboard is in use";
}

// On the accent fill of a primary button the ring still reads.
TEST(Pressable, FocusRingReadsOnAPrimaryButton) {
  Fixture f;
  f.button->clearFocus();
  f.button->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(f.button->isFocusShown());
  const QImage image = f.button->grab().toImage();
  const QRectF area = f.button->tapArea();
  const int y = int(area.center().y());
  // Halfway down, clear of the corners, 1 pixel in from the left edge samples the ring and 8
  // pixels in samples the fill.
  const QColor ring = image.pixelColor(int(area.left()) + 1, y);
  const QColor fill = image.pixelColor(int(area.left()) + 8, y);
  EXPECT_GE(contrastRatio(ring, fill), 3.0)
      << ring.name().toStdString() << " on " << fill.name().toStdString();
}

}  // namespace
