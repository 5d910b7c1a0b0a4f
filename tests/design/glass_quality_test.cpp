/*
 * Checks how the glass quality level is chosen, lowered and applied. GlassQualityNotifier settles
 * the level from a remote value, a build default and a stored one; FrameBudget counts slow frames,
 * and FrameWatchdog turns its verdict into steps down on the notifier. The last tests follow the
 * level and the accessibility flags through KitContext and AppFrame to the widgets. FakeStorage
 * stands behind the notifier throughout and can hold back its answer, to test what happens when a
 * stored level arrives late.
 */
#include "design/app_frame.h"
#include "design/frame_watchdog.h"
#include "design/glass_quality_notifier.h"
#include "design/glass_surface.h"
#include "design/kit_animation.h"
#include "design/kit_context.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The preferences store: answers a read when told to, and remembers writes.
class FakeStorage : public GlassQualityStorage {
 public:
  std::optional<QString> stored;
  // When false, `load` keeps the callback in `pending` until `answer` is called, so a test can act
  // on the notifier in between.
  bool answerAtOnce = true;
  QStringList saved;
  std::function<void(std::optional<QString>)> pending;

  void load(std::function<void(std::optional<QString>)> done) override {
    if (answerAtOnce)
      done(stored);
    else
      pending = std::move(done);
  }
  void save(const QString &name) override { saved << name; }
  void answer() {
    // The callback is taken out before it is run, so a second `answer` does nothing.
    if (pending) std::exchange(pending, {})(stored);
  }
};

struct PrecedenceCase {
  std::optional<QString> remote;
  // Empty stands for no build default.
  QString buildDefault;
  std::optional<QString> stored;
  GlassQuality expected;
  // Whether `remoteValue()` is expected to hold something; this is also true where the level comes
  // from the build default.
  bool remoteRules;
};

TEST(GlassQualityNotifier, PrecedenceOfRemoteBuildStoredAndFull) {
  const PrecedenceCase cases[] = {
      {QStringLiteral("solid"), QStringLiteral("reduced"), QStringLiteral("full"),
       GlassQuality::solid, true},
      {QStringLiteral("Solid"), {}, QStringLiteral("reduced"), GlassQuality::reduced, false},
      {QStringLiteral("fancy"), QStringLiteral("solid"), QStringLiteral("reduced"),
       GlassQuality::solid, true},
      {std::nullopt, QStringLiteral("reduced"), QStringLiteral("solid"), GlassQuality::reduced,
       true},
      {std::nullopt, {}, QStringLiteral("solid"), GlassQuality::solid, false},
      {std::nullopt, {}, QStringLiteral("SOLID"), GlassQuality::full, false},
      {std::nullopt, {}, std::nullopt, GlassQuality::full, false},
  };
  // Level names match by exact case: "Solid" and "SOLID" count as unknown, and an unknown name
  // falls through to the next source. So "fancy" with a build default of solid gives solid, while
  // "Solid" with no build default gives the stored reduced.
  for (const PrecedenceCase &c : cases) {
    FakeStorage storage;
    storage.stored = c.stored;
    GlassQualityNotifier notifier(storage, c.buildDefault);
    notifier.applyRemoteSetting(c.remote);
    EXPECT_EQ(notifier.value(), c.expected) << c.remote.value_or("-").toStdString();
    EXPECT_EQ(notifier.remoteValue().has_value(), c.remoteRules);
  }
}

TEST(GlassQualityNotifier, DisplaySectionValueThatIsNotTextCountsAsAbsent) {
  FakeStorage storage;
  storage.stored = QStringLiteral("reduced");
  GlassQualityNotifier notifier(storage, QString());
  notifier.applyDisplaySection(Json::parse(R"({"glass_quality": "solid"})"));
  EXPECT_EQ(notifier.value(), GlassQuality::solid);
  // A number in place of the text withdraws the solid set just before, rather than leaving it in
  // force.
  notifier.applyDisplaySection(Json::parse(R"({"glass_quality": 2})"));
  EXPECT_EQ(notifier.value(), GlassQuality::reduced);  // Back to full, then the stored level.
  EXPECT_FALSE(notifier.remoteValue());
}

TEST(GlassQualityNotifier, StoredLevelArrivingAfterAWatchdogStepIsNotApplied) {
  FakeStorage storage;
  storage.answerAtOnce = false;
  storage.stored = QStringLiteral("full");
  GlassQualityNotifier notifier(storage, QString());
  // Steps from full to reduced and saves that while the load is still open; applying the stored
  // full afterwards would undo the step.
  notifier.stepDown();
  storage.answer();
  EXPECT_EQ(notifier.value(), GlassQuality::reduced);
  EXPECT_EQ(storage.saved, QStringList{QStringLiteral("reduced")});
}

TEST(GlassQualityNotifier, StoredLevelOvertakenByARemoteValueIsNotApplied) {
  FakeStorage storage;
  storage.answerAtOnce = false;
  storage.stored = QStringLiteral("solid");
  GlassQualityNotifier notifier(storage, QString());
  notifier.applyRemoteSetting(QStringLiteral("reduced"));
  storage.answer();
  EXPECT_EQ(notifier.value(), GlassQuality::reduced);
}

TEST(GlassQualityNotifier, StepDownStopsAtSolidAndUnderARemoteValue) {
  FakeStorage storage;
  GlassQualityNotifier notifier(storage, QString());
  notifier.stepDown();
  notifier.stepDown();
  // Already at solid: the level stays and nothing more is saved, which is why two names are
  // expected below and not three.
  notifier.stepDown();
  EXPECT_EQ(notifier.value(), GlassQuality::solid);
  EXPECT_EQ(storage.saved, (QStringList{QStringLiteral("reduced"), QStringLiteral("solid")}));
  notifier.applyRemoteSetting(QStringLiteral("full"));
  // The remote full holds, so the step is ignored.
  notifier.stepDown();
  EXPECT_EQ(notifier.value(), GlassQuality::full);
}

TEST(FrameBudget, WarmupWindowAndThresholds) {
  // Times are in microseconds, and `record` returns true on the one frame that should cause a step
  // down. The first 60 frames are warm-up; after them, frames are counted in windows of 120.
  FrameBudget budget;
  for (int i = 0; i < 60; ++i) EXPECT_FALSE(budget.record(1'000'000));  // Never counted.
  // A frame of exactly 20 ms is not slow.
  for (int i = 0; i < 39; ++i) EXPECT_FALSE(budget.record(20001));
  EXPECT_FALSE(budget.record(20000));
  EXPECT_EQ(budget.slowFrames, 39);
  EXPECT_TRUE(budget.record(20001));  // The 40th slow frame of the window.
  // 39 + 1 + 1 frames are already in this window, so these 79 fill it to 120.
  for (int i = 0; i < 79; ++i) EXPECT_FALSE(budget.record(50000));  // 41st and later: nothing.
  EXPECT_EQ(budget.windowFrames, 0);  // 120 frames: a new window starts.
  for (int i = 0; i < 39; ++i) EXPECT_FALSE(budget.record(30000));
  // 39 + 81 = 120 closes the second window one slow frame short of the 40 needed, and the count
  // starts again from zero.
  for (int i = 0; i < 81; ++i) EXPECT_FALSE(budget.record(100));
  EXPECT_EQ(budget.slowFrames, 0);  // 39 slow frames in a window change nothing.
}

TEST(FrameWatchdog, SlowBatchesLowerOneStepPerWindowAndNotUnderARemoteValue) {
  FakeStorage storage;
  GlassQualityNotifier notifier(storage, QString());
  // A constant clock will do here, because the durations are handed in directly.
  FrameWatchdog watchdog(notifier, [] { return qint64(0); });
  // 60 warm-up frames and one full window. All 120 counted frames are slow, yet the level drops by
  // one step.
  QList<qint64> slow(60 + 120, 25000);
  watchdog.onFrameTimings(slow);
  EXPECT_EQ(notifier.value(), GlassQuality::reduced);
  // The warm-up is not repeated, so a single window is enough for the second step.
  watchdog.onFrameTimings(QList<qint64>(120, 25000));
  EXPECT_EQ(notifier.value(), GlassQuality::solid);

  FakeStorage other;
  GlassQualityNotifier ruled(other, QString());
  ruled.applyRemoteSetting(QStringLiteral("full"));
  FrameWatchdog ignoring(ruled, [] { return qint64(0); });
  // Enough for the warm-up and two full windows, so without the remote value the level would have
  // dropped.
  ignoring.onFrameTimings(QList<qint64>(300, 25000));
  EXPECT_EQ(ruled.value(), GlassQuality::full);
  EXPECT_EQ(ignoring.budget().framesSeen, 0);  // Not even counted.
}

TEST(FrameWatchdog, TimesTheWindowsPaintAndFlushWithItsClock) {
  FakeStorage storage;
  GlassQualityNotifier notifier(storage, QString());
  qint64 now = 0;
  // Every reading of the clock is 25 ms after the previous one: every frame is slow.
  FrameWatchdog watchdog(notifier, [&now] { return now += 25000; });
  QWidget window;
  window.resize(200, 100);
  watchdog.watch(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // The step needs 60 warm-up frames and 40 slow ones, about 100 turns; the limit of 200 ends the
  // loop if it does not come.
  for (int i = 0; i < 200 && notifier.value() == GlassQuality::full; ++i) {
    window.update();
    // Delivers the posted repaint at once, so each turn paints a frame of its own instead of the
    // updates being merged into one.
    QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
  }
  EXPECT_EQ(notifier.value(), GlassQuality::reduced);
  EXPECT_GE(watchdog.budget().framesSeen, 60);
}

TEST(GlassQualityOf, HighContrastForcesSolidAndOutsideAnyFrameIsFull) {
  QWidget loose;
  EXPECT_EQ(glassQualityOf(&loose), GlassQuality::full);
  QWidget window;
  // Owned by the window; `glassQualityOf` finds it from the child, while the loose widget above
  // has no such window and gets full.
  auto *kit = new KitContext(&window);
  QWidget child(&window);
  kit->setGlassQuality(GlassQuality::reduced);
  kit->setAccessibility({.highContrast = false, .reduceMotion = false});
  EXPECT_EQ(glassQualityOf(&child), GlassQuality::reduced);
  // The level set on the kit is still reduced; high contrast overrides it when the level is read.
  kit->setAccessibility({.highContrast = true, .reduceMotion = false});
  EXPECT_EQ(glassQualityOf(&child), GlassQuality::solid);
}

// A platform setting changed while the client runs: the frame reads the flags again on the
// theme change the platform sends, surfaces go solid and a running fade ends at once.
TEST(AccessibilityFlags, TheFrameFollowsAChangeWhileRunning) {
  // Cleared first, so that values from the surrounding environment do not decide the starting
  // state.
  qunsetenv("ZELPO_HIGH_CONTRAST");
  qunsetenv("ZELPO_REDUCE_MOTION");
  FakeStorage storage;
  GlassQualityNotifier quality(storage, QString());
  QWidget window;
  auto *frame = new AppFrame(quality, &window);
  auto *page = new QWidget;
  frame->setChild(page);
  auto *surface = new GlassSurface({}, page);
  surface->setGeometry(10, 10, 120, 80);
  frame->resize(300, 200);
  window.resize(300, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  ASSERT_EQ(glassQualityOf(surface), GlassQuality::full);
  KitAnimation fade(page);
  // Five seconds is far longer than the steps below take, so the fade is still running when the
  // flags change.
  fade.animateTo(1, 5000, QEasingCurve(QEasingCurve::Linear));
  ASSERT_TRUE(fade.isRunning());
  int surfaceChanges = 0;
  QObject::connect(&frame->kit(), &KitContext::changed, [&] { ++surfaceChanges; });

  qputenv("ZELPO_HIGH_CONTRAST", "1");
  qputenv("ZELPO_REDUCE_MOTION", "1");
  QEvent themeChange(QEvent::ThemeChange);
  // `sendEvent` runs the handlers before it returns, so the checks below need no wait.
  QCoreApplication::sendEvent(frame, &themeChange);
  EXPECT_EQ(glassQualityOf(surface), GlassQuality::solid);
  EXPECT_TRUE(reduceMotionOf(surface));
  EXPECT_GE(surfaceChanges, 1) << "painted widgets are told to repaint";
  EXPECT_FALSE(fade.isRunning());
  // The fade ends by jumping to its target, not by stopping partway.
  EXPECT_EQ(fade.value(), 1);

  qunsetenv("ZELPO_HIGH_CONTRAST");
  qunsetenv("ZELPO_REDUCE_MOTION");
  // A different event from the one above: a palette change has to make the frame read the flags
  // again too.
  QEvent paletteChange(QEvent::ApplicationPaletteChange);
  QCoreApplication::sendEvent(frame, &paletteChange);
  EXPECT_EQ(glassQualityOf(surface), GlassQuality::full);
  EXPECT_FALSE(reduceMotionOf(surface));
}

TEST(AccessibilityFlags, EnvironmentOverridesThePlatform) {
  qputenv("ZELPO_HIGH_CONTRAST", "1");
  // "0" is an explicit no, which differs from leaving the variable unset.
  qputenv("ZELPO_REDUCE_MOTION", "0");
  const AccessibilityFlags flags = platformAccessibilityFlags();
  // The flags were copied above, so the variables can be cleared now and do not reach later tests
  // in the same process.
  qunsetenv("ZELPO_HIGH_CONTRAST");
  qunsetenv("ZELPO_REDUCE_MOTION");
  EXPECT_TRUE(flags.highContrast);
  EXPECT_FALSE(flags.reduceMotion);
}

}  // namespace
