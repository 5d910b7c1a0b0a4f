/*
 * Checks a callback that is to run once, after a given window first paints or, failing that, after
 * a time limit. The tests count its runs while they show another window, show the right one, leave
 * one hidden and destroy one before its limit.
 */
#include "app/first_paint.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window covered by a child, as the client's root is by its pages: only the child paints.
std::unique_ptr<QWidget> coveredWindow() {
  auto window = std::make_unique<QWidget>();
  auto *layout = new QVBoxLayout(window.get());
  layout->setContentsMargins(0, 0, 0, 0);
  auto *page = new QLabel(QStringLiteral("page"));
  // The label fills itself and has no margin around it, so it covers the whole window.
  page->setAutoFillBackground(true);
  layout->addWidget(page);
  window->resize(320, 200);
  return window;
}

TEST(FirstPaint, RunsOnceAfterTheFirstPaintOfTheWindowAndNotBefore) {
  auto window = coveredWindow();
  QWidget other;
  other.resize(100, 100);
  int runs = 0;
  afterFirstPaint(*window, [&runs] { ++runs; });

  // Another window's paint is not this one's.
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  // Leaves time for a wrong run to happen before the count is read.
  QTest::qWait(50);
  EXPECT_EQ(runs, 0);

  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QTest::qWait(50);
  EXPECT_EQ(runs, 1);
  window->update();
  QTest::qWait(50);
  EXPECT_EQ(runs, 1);
}

TEST(FirstPaint, RunsAtTheLatestWhenNeverPaintedAndNotAfterTheWindowHasGone) {
  auto hidden = coveredWindow();
  int late = 0;
  afterFirstPaint(
      *hidden, [&late] { ++late; }, 30);
  // 10 ms is below the 30 ms limit, so nothing may have run yet.
  QTest::qWait(10);
  EXPECT_EQ(late, 0);
  QTest::qWait(100);
  EXPECT_EQ(late, 1);

  auto gone = coveredWindow();
  int afterGone = 0;
  afterFirstPaint(
      *gone, [&afterGone] { ++afterGone; }, 30);
  gone.reset();
  QTest::qWait(100);
  EXPECT_EQ(afterGone, 0);
}

}  // namespace
