/*
 * Checks how StateScope makes services on first read, shares them, replaces them and destroys
 * them. The small services note their construction and destruction in one global log, so tests can
 * compare the exact order. The later tests nest a scope for one sign-in inside the scope of the
 * whole run.
 */
#include "core/state/state_scope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by all tests here, so each test that compares it clears it first.
std::vector<std::string> g_log;

struct Clock {
  Clock() { g_log.push_back("clock+"); }
  virtual ~Clock() { g_log.push_back("clock-"); }
  virtual int now() const { return 1; }
};

struct Timetable {
  // Reading the clock in the initializer completes it before this body runs, so "clock+" precedes
  // "timetable+" and the reverse order of destruction keeps the reference valid.
  explicit Timetable(StateScope &scope) : clock(scope.read<Clock>()) {
    g_log.push_back("timetable+");
  }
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
  // Asking does not create the service; the log below would otherwise not show when it was made.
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
  // Put in place before Timetable is read, because that keeps the reference it gets on
  // construction.
  scope.override<Clock>(std::make_unique<FakeClock>());
  EXPECT_EQ(scope.read<Timetable>().clock.now(), 42);
}

TEST(StateScope, TwoScopesShareNothing) {
  StateScope first;
  StateScope second;
  EXPECT_NE(&first.read<Clock>(), &second.read<Clock>());
}

namespace {

// A service of the whole run, and what one sign-in loads on top of it.
struct Wire {
  int calls = 0;
};
struct Basket {
  explicit Basket(StateScope &scope) : wire(scope.read<Wire>()) { g_log.push_back("basket+"); }
  ~Basket() { g_log.push_back("basket-"); }
  Wire &wire;
};

}  // namespace

// Marks Wire as belonging to the whole run. It must stand before the first use that asks for
// RunWide<Wire>, as a specialization may not follow its implicit instantiation.
template <>
struct RunWide<Wire> : std::true_type {};

TEST(StateScope, ASignInsScopeSharesTheRunsServicesAndKeepsItsOwnState) {
  g_log.clear();
  StateScope app;
  app.holdOnlyRunWide();
  Wire &wire = app.read<Wire>();
  Basket *first = nullptr;
  {
    // Reads of Wire reach the outer scope, while Basket is made here and destroyed at the end of
    // the block.
    StateScope signIn(app);
    EXPECT_EQ(&signIn.read<Wire>(), &wire);
    first = &signIn.read<Basket>();
    EXPECT_EQ(&first->wire, &wire);
    EXPECT_TRUE(signIn.has<Wire>());
    EXPECT_FALSE(app.has<Basket>());
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"basket+", "basket-"}));
  StateScope next(app);
  EXPECT_EQ(&next.read<Wire>(), &wire) << "the run's services outlive a sign-in";
  next.read<Basket>();
  EXPECT_EQ(g_log, (std::vector<std::string>{"basket+", "basket-", "basket+"}))
      << "the next sign-in starts afresh";
}

TEST(StateScope, AFakeOfARunsServicePutInASignInsScopeServesTheWholeRun) {
  StateScope app;
  StateScope signIn(app);
  // Wire is run-wide, so the override lands in the outer scope although it is made through the
  // inner one.
  Wire &fake = signIn.override<Wire>(std::make_unique<Wire>());
  EXPECT_EQ(&app.read<Wire>(), &fake);
}
