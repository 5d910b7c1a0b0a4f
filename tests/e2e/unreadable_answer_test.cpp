#include "client_window.h"
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "features/floor/floor_screen.h"
#include "restaurant_fixture.h"
#include "run_task.h"
#include "window_steps.h"

#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace e2e_testing {
namespace {

class UnreadableAnswerTest : public RestaurantFixture {
 protected:
  static EmptyState *floorState(const ClientWindow &window) {
    auto *floor = window.tab<FloorScreen>(AppRoute::FloorRoute);
    QWidget *state = floor ? floor->bodyState() : nullptr;
    if (!state) return nullptr;
    auto *empty = qobject_cast<EmptyState *>(state);
    return empty ? empty : state->findChild<EmptyState *>();
  }
};

// The server is steered over the wire, as a lane that runs it in a process of its own does.
TEST_F(UnreadableAnswerTest, GarbledFloorAnswerShowsTheErrorAndItsRetryLoadsTheTables) {
  ASSERT_EQ(control("POST", QStringLiteral("/faults/raw"),
                    {{"method", "GET"},
                     {"path", "/branches/*/tables"},
                     {"body", "<html><body>502 Bad Gateway</body></html>"},
                     {"times", -1}}),
            200);
  ClientWindow &waiter = openApp(kWaiter);
  ASSERT_FALSE(HasFatalFailure());
  EmptyState *state = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (state = floorState(waiter)) != nullptr; }));
  EXPECT_EQ(state->title(), waiter.text(TextKey(u"errors.generic")));
  EXPECT_TRUE(waiter.tab<FloorScreen>(AppRoute::FloorRoute)->tiles().isEmpty());
  ASSERT_TRUE(state->actionButton());
  EXPECT_EQ(state->actionButton()->label(), waiter.text(TextKey(u"common.retry")));

  ASSERT_EQ(control("DELETE", QStringLiteral("/faults")), 200);
  // Looked up again: a reload while the fault held (the channel's connection) builds it anew.
  state = floorState(waiter);
  ASSERT_TRUE(state && state->actionButton());
  tap(state->actionButton());
  ASSERT_TRUE(waitUntil([&] {
    auto *floor = waiter.tab<FloorScreen>(AppRoute::FloorRoute);
    return floor && floor->tileFor(kTable) != nullptr;
  }));
  EXPECT_EQ(floorState(waiter), nullptr);
}

}  // namespace
}  // namespace e2e_testing
