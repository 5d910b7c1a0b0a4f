#include "core/state/async_notifier.h"

#include "run_task.h"

#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

using namespace std::chrono_literals;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

struct Planned {
  std::chrono::milliseconds delay;
  std::optional<int> value;  // none: the load fails
};

// Answers each load after its planned delay, so tests can make replies overtake each other.
class ScriptedNotifier : public AsyncNotifier<int> {
 public:
  std::deque<Planned> plan;
  int fetches = 0;

 protected:
  QCoro::Task<Result<int>> fetch() override {
    ++fetches;
    const Planned next = plan.front();
    plan.pop_front();
    co_await QCoro::sleepFor(next.delay);
    if (next.value) co_return Success<int>{*next.value};
    co_return Failure{NetworkError{QStringLiteral("connectionError")}};
  }
};

}  // namespace

TEST(AsyncNotifier, ASlowReplyNeverOverwritesANewerOne) {
  ScriptedNotifier notifier;
  notifier.plan = {{80ms, 1}, {10ms, 2}};
  auto first = notifier.reload();
  auto second = notifier.reload();
  runTask(std::move(second));
  runTask(std::move(first));
  ASSERT_TRUE(notifier.value().hasValue());
  EXPECT_EQ(*notifier.value().valueOrNull(), 2);
}

TEST(AsyncNotifier, AnActionsAnswerBeatsALoadThatStartedBeforeIt) {
  ScriptedNotifier notifier;
  notifier.plan = {{30ms, 1}};
  auto load = notifier.reload();
  notifier.setData(7);
  runTask(std::move(load));
  EXPECT_EQ(*notifier.value().valueOrNull(), 7);
}

TEST(AsyncNotifier, AFailedReloadKeepsWhatIsShownAndAFirstFailureIsAnError) {
  ScriptedNotifier notifier;
  notifier.plan = {{0ms, std::nullopt}, {0ms, 3}, {0ms, std::nullopt}};
  runTask(notifier.reload());
  EXPECT_TRUE(notifier.value().hasError());
  runTask(notifier.reload());
  runTask(notifier.reload());
  EXPECT_TRUE(notifier.value().hasValue());
  EXPECT_EQ(*notifier.value().valueOrNull(), 3);
}

TEST(AsyncNotifier, InvalidationsCoalesceIntoOneLoad) {
  ScriptedNotifier notifier;
  notifier.plan = {{0ms, 5}};
  QSignalSpy changed(&notifier, &NotifierBase::changed);
  notifier.invalidate();
  notifier.invalidate();
  notifier.invalidate();
  ASSERT_TRUE(waitUntil([&] { return changed.count() == 1; }));
  QTest::qWait(20);
  EXPECT_EQ(notifier.fetches, 1);
}
