/*
 * Pins down which answer AsyncNotifier shows when loads overlap, fail or meet a value set
 * directly. A reload joins a load already running, a refresh starts another for the same
 * arguments, and a rebuild also shuts out the answers of earlier loads. Invalidations are gathered
 * into one later load. Each load's task ends with an error or with nothing, apart from what the
 * notifier shows. One test notifier answers after planned delays; the other waits for the test to
 * release each answer.
 */
#include "core/state/async_notifier.h"

#include "run_task.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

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
  // One entry is used per fetch, in the order the fetches start. A plan needs at least as many
  // entries as there are loads, since the front is taken unchecked.
  std::deque<Planned> plan;
  int fetches = 0;

 protected:
  QCoro::Task<Result<int>> fetch() override {
    ++fetches;
    // Taken before the first suspension, so a load that starts while this one sleeps gets the next
    // entry.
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
  // QCoro tasks start running when called, so the reload takes the 80 ms entry and the refresh the
  // 10 ms one. Value 2 arrives first, and the late 1 must be discarded.
  notifier.plan = {{80ms, 1}, {10ms, 2}};
  auto first = notifier.reload();
  auto second = notifier.refresh();
  runTask(std::move(second));
  runTask(std::move(first));
  ASSERT_TRUE(notifier.value().hasValue());
  EXPECT_EQ(*notifier.value().valueOrNull(), 2);
}

TEST(AsyncNotifier, AnActionsAnswerBeatsALoadThatStartedBeforeIt) {
  ScriptedNotifier notifier;
  notifier.plan = {{30ms, 1}};
  auto load = notifier.reload();
  // Set while the load is still sleeping; its answer 1 arrives 30 ms later and counts as older
  // than the 7.
  notifier.setData(7);
  runTask(std::move(load));
  EXPECT_EQ(*notifier.value().valueOrNull(), 7);
}

TEST(AsyncNotifier, AFailedReloadKeepsWhatIsShownAndAFirstFailureIsAnError) {
  ScriptedNotifier notifier;
  // The first failure has nothing to keep and becomes an error, the second load shows 3, and the
  // third fails behind that 3.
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
  // A second load would start within this time and raise the count of fetches.
  QTest::qWait(20);
  EXPECT_EQ(notifier.fetches, 1);
}

namespace {

// Each load waits until the test answers it, so a case sets the order of the answers.
class GatedNotifier : public AsyncNotifier<int> {
 public:
  using Gate = ValueNotifier<std::optional<int>>;  // none: the load fails
  // The index is the load's number in starting order. Test and coroutine share each gate, so it
  // stays alive while either needs it.
  std::vector<std::shared_ptr<Gate>> gates;

 protected:
  QCoro::Task<Result<int>> fetch() override {
    auto gate = std::make_shared<Gate>();
    gates.push_back(gate);
    // The signal is not stored, so this wait must already be in place when the test answers. It
    // is, because the coroutine runs up to here before reload() returns.
    co_await qCoro(gate.get(), &NotifierBase::changed);
    if (gate->value()) co_return Success<int>{*gate->value()};
    co_return Failure{NetworkError{QStringLiteral("connectionError")}};
  }
};

// Both markers are negative, so they cannot be mistaken for the positive values the cases use.
constexpr int kFails = -1;
constexpr int kError = -2;  // shown: the error view

// One step of a case: start a load, answer the n-th load, or put a value in place.
struct Step {
  enum Kind { Load, Answer, Set } kind;
  int number = 0;  // Answer: which load, in the order they started; Set: the value
  int value = 0;   // Answer: the value, or kFails
};
Step load() {
  return {Step::Load};
}
Step answer(int load, int value) {
  return {Step::Answer, load, value};
}
Step set(int value) {
  return {Step::Set, value};
}

struct Ordering {
  const char *name;
  std::vector<Step> steps;
  // What was shown after each change, for a same-arguments second load and for a rebuild.
  std::vector<int> shownOnReload;
  std::vector<int> shownOnRebuild;
  std::vector<bool> callerHearsFailure;  // per load, in the order they started
};

// Awaits a load and notes whether its caller was told of a failure. The target stays empty until
// the load ends, which lets a test wait for that moment. It must outlive the coroutine, which goes
// on after the caller drops the returned task.
QCoro::Task<> keep(QCoro::Task<std::optional<AppError>> load, std::optional<bool> *heardFailure) {
  const std::optional<AppError> outcome = co_await std::move(load);
  *heardFailure = outcome.has_value();
}

void runOrdering(const Ordering &ordering, bool secondIsRebuild) {
  SCOPED_TRACE(std::string(ordering.name) + (secondIsRebuild ? " / rebuild" : " / reload"));
  GatedNotifier notifier;
  std::vector<int> shown;
  QObject::connect(&notifier, &NotifierBase::changed, [&] {
    const AsyncValue<int> &state = notifier.value();
    shown.push_back(state.hasValue() ? *state.valueOrNull() : kError);
  });
  // keep() holds on to the address of each entry; the separate allocations keep it valid when the
  // vector grows.
  std::vector<std::unique_ptr<std::optional<bool>>> heard;
  for (const Step &step : ordering.steps) {
    switch (step.kind) {
      case Step::Load: {
        // The first load is a reload; a later one loads the same arguments again, or new ones.
        const bool later = !heard.empty();
        heard.push_back(std::make_unique<std::optional<bool>>());
        keep(
            later ? (secondIsRebuild ? notifier.rebuild() : notifier.refresh()) : notifier.reload(),
            heard.back().get());
        break;
      }
      case Step::Answer:
        // A gate starts out empty, so answering with a failure assigns the value it already has.
        // This works only because ValueNotifier signals every assignment, equal or not.
        notifier.gates.at(step.number)
            ->setValue(step.value == kFails ? std::nullopt : std::optional<int>(step.value));
        // Waits until the load has ended, so its effect on the shown value is complete before the
        // next step.
        ASSERT_TRUE(waitUntil([&] { return heard.at(step.number)->has_value(); }));
        break;
      case Step::Set:
        notifier.setData(step.number);
        break;
    }
  }
  EXPECT_EQ(shown, secondIsRebuild ? ordering.shownOnRebuild : ordering.shownOnReload);
  ASSERT_EQ(heard.size(), ordering.callerHearsFailure.size());
  for (std::size_t i = 0; i < heard.size(); ++i)
    EXPECT_EQ(**heard[i], ordering.callerHearsFailure[i]) << "load " << i;
}

}  // namespace

// Load 0 is the first load; load 1 starts while it runs, for the same arguments (a refresh)
// or for new ones (a rebuild, which no earlier answer may follow).
TEST(AsyncNotifier, AnswersBelongToTheirRequestInEveryOrder) {
  // In "old answer first" a refresh shows 1 and then 2, while a rebuild skips the 1 because it
  // belongs to the old arguments. In "new failure with an old value" the 5 stays through the
  // failure; the late 1 then replaces it after a refresh but not after a rebuild. A failure
  // overtaken by a newer value is not reported to its caller, hence false for load 0 in "old
  // failure after a new value".
  const std::vector<Ordering> orderings = {
      {"old answer first",
       {load(), load(), answer(0, 1), answer(1, 2)},
       {1, 2},
       {2},
       {false, false}},
      {"new answer first", {load(), load(), answer(1, 2), answer(0, 1)}, {2}, {2}, {false, false}},
      {"old failure after a new value",
       {load(), load(), answer(1, 2), answer(0, kFails)},
       {2},
       {2},
       {false, false}},
      {"new failure with an old value",
       {set(5), load(), load(), answer(1, kFails), answer(0, 1)},
       {5, 1},
       {5},
       {false, true}},
      {"new failure with nothing shown",
       {load(), load(), answer(1, kFails), answer(0, 1)},
       {kError, 1},
       {kError},
       {false, true}},
      {"a direct value between the loads",
       {load(), set(7), load(), answer(0, 1), answer(1, 2)},
       {7, 2},
       {7, 2},
       {false, false}},
      {"a direct value after both loads",
       {load(), load(), set(7), answer(1, 2), answer(0, kFails)},
       {7},
       {7},
       {false, false}},
  };
  for (const Ordering &ordering : orderings) {
    runOrdering(ordering, false);
    runOrdering(ordering, true);
  }
}

TEST(AsyncNotifier, AFailedLoadIsToldToItsCallerAndKeepsTheValue) {
  ScriptedNotifier notifier;
  notifier.plan = {{0ms, 4}, {0ms, std::nullopt}, {0ms, std::nullopt}};
  // No error comes back from a successful load, so the optional is empty and reads as false.
  EXPECT_FALSE(runTask(notifier.reload()));
  const std::optional<AppError> reloadFailure = runTask(notifier.reload());
  const std::optional<AppError> rebuildFailure = runTask(notifier.rebuild());
  EXPECT_TRUE(reloadFailure);
  EXPECT_TRUE(rebuildFailure);
  ASSERT_TRUE(notifier.value().hasValue());
  EXPECT_EQ(*notifier.value().valueOrNull(), 4);
}

TEST(AsyncNotifier, ConcurrentReloadsShareOneRequest) {
  ScriptedNotifier notifier;
  // The second entry would be used only if the second reload() made a request of its own; value 1
  // and one fetch show that it joined.
  notifier.plan = {{20ms, 1}, {0ms, 2}};
  auto first = notifier.reload();
  auto second = notifier.reload();
  EXPECT_FALSE(runTask(std::move(second)));
  EXPECT_FALSE(runTask(std::move(first)));
  EXPECT_EQ(notifier.fetches, 1);
  EXPECT_EQ(*notifier.value().valueOrNull(), 1);
}

TEST(AsyncNotifier, AnInvalidationWhileALoadRunsLoadsOnceMoreAfterIt) {
  ScriptedNotifier notifier;
  notifier.plan = {{40ms, 1}, {0ms, 2}};
  auto running = notifier.reload();
  notifier.invalidate();
  notifier.invalidate();
  // Ends well within the 40 ms of the running load, so a fetch started by the invalidations would
  // already be counted.
  QTest::qWait(10);
  EXPECT_EQ(notifier.fetches, 1) << "the running load may predate the change: not joined";
  runTask(std::move(running));
  // Waits for the value of the follow-up load. The two invalidations together add one fetch, which
  // makes two in all.
  ASSERT_TRUE(waitUntil([&] {
    return notifier.value().valueOrNull() == nullptr ? false : *notifier.value().valueOrNull() == 2;
  }));
  QTest::qWait(20);
  EXPECT_EQ(notifier.fetches, 2);
}
