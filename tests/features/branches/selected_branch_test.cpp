/*
 * Checks what the selected branch does as the branch list comes and goes. One test builds its own
 * notifiers over the fixture's repository, selects a branch and reloads the list. The other uses
 * the scope's shared notifier, signs out and reads the request log.
 */
#include "core/auth/auth_notifier.h"
#include "features/branches/branches_notifier.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/branches/venue_repository.h"
#include "models/print_to.h"
#include "printers.h"
#include "run_task.h"
#include "table_service_fixture.h"

using features_testing::TableServiceFixture;
using testing_support::runTask;
using testing_support::waitUntil;

namespace {

class SelectedBranchTest : public TableServiceFixture {};

TEST_F(SelectedBranchTest, SelectionFallsBackToTheFirstBranchWhenTheListLoadsAgain) {
  BranchesNotifier branches(scope.read<VenueRepository>(), nullptr);
  SelectedBranchNotifier selected(branches);
  EXPECT_EQ(selected.value(), std::nullopt);  // nothing loaded yet
  ASSERT_TRUE(waitUntil([&] { return branches.value().hasValue(); }));
  ASSERT_FALSE(branches.branches().isEmpty());
  const QString first = branches.branches().first().id();
  EXPECT_EQ(selected.value(), first);

  // The pick replaces the automatic first branch, and the reload below has to undo it.
  selected.select(QStringLiteral("b-terrace"));
  EXPECT_EQ(selected.value(), QStringLiteral("b-terrace"));
  runTask(branches.reload());
  EXPECT_EQ(selected.value(), first);
}

TEST_F(SelectedBranchTest, SignOutEmptiesTheListWithoutAskingTheServer) {
  BranchesNotifier &branches = scope.read<BranchesNotifier>();
  ASSERT_TRUE(waitUntil([&] { return !branches.branches().isEmpty(); }));
  // Emptied after the first load, so that load's own GET does not count against the zero expected
  // below.
  log().clear();
  runTask(scope.read<AuthNotifier>().logout());
  ASSERT_TRUE(waitUntil([&] { return branches.branches().isEmpty(); }));
  EXPECT_EQ(requests("GET", QStringLiteral("/branches")), 0);
}

}  // namespace
