#include "core/state/state_scope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;

struct Clock {
  Clock() { g_log.push_back("clock+"); }
  virtual ~Clock() { g_log.push_back("clock-"); }
  virtual int now() const { return 1; }
};

struct Timetable {
  explicit Timetable(StateScope &scope) : clock(scope.read<Clock>()) { g_log.push_back("timetable+"); }
  ~Timetable() { g_log.push_back("timetable-"); }
  Clock &clock;
};

struct FakeClock : Clock {
  int now() const override { return 42; }
};

}  // namespace

TEST(StateScope, MakesEachServiceOnceOnFirstRead) {
  g_log.clear();
  StateScope scope;
  EXPECT_FALSE(scope.has<Clock>());
  Clock &a = scope.read<Clock>();
  Clock &b = scope.read<Clock>();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(g_log, (std::vector<std::string>{"clock+"}));
}

TEST(StateScope, DestroysNewestFirstSoDependenciesOutliveTheirUsers) {
  g_log.clear();
  {
    StateScope scope;
    scope.read<Timetable>();
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"clock+", "timetable+", "timetable-", "clock-"}));
}

TEST(StateScope, OverrideReplacesAServiceForEveryReader) {
  StateScope scope;
  scope.override<Clock>(std::make_unique<FakeClock>());
  EXPECT_EQ(scope.read<Timetable>().clock.now(), 42);
}

TEST(StateScope, TwoScopesShareNothing) {
  StateScope first;
  StateScope second;
  EXPECT_NE(&first.read<Clock>(), &second.read<Clock>());
}
