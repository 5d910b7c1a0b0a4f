/*
 * Follows a new waiter's account across two clients of one server: the manager's creates and later
 * disables it, the newcomer's signs in with the temporary password, replaces it and loads the
 * floor. The steps depend on each other, since the password and the staff id used later both come
 * from the creation result.
 */
#include "core/auth/auth_state.h"
#include "features/staff/staff_repository.h"
#include "restaurant_fixture.h"
#include "run_task.h"

#include <gtest/gtest.h>

using testing_support::runTask;
using testing_support::waitUntil;

namespace e2e_testing {
namespace {

class StaffFlowTest : public RestaurantFixture {};

TEST_F(StaffFlowTest,
       ANewWaiterChangesTheTemporaryPasswordReachesTheFloorAndIsSignedOutWhenDisabled) {
  RestaurantClient &manager = signIn(kManager);
  StaffRepository &staff = manager.scope().read<StaffRepository>();
  const Result<StaffCredentials> created =
      runTask(staff.create({kBranch}, QStringLiteral("deniz@demo.example"),
                           QStringLiteral("Deniz Demir"), {}, Role::waiter));
  // The value is null when the call failed, and the lines below dereference it.
  ASSERT_NE(created.value(), nullptr);
  const QString temporary = created.value()->temporaryPassword();

  // A second device: the temporary password admits one sign-in, which must change it.
  RestaurantClient &newcomer = newClient();
  EXPECT_EQ(runTask(newcomer.auth().login(QStringLiteral("demo"),
                                          QStringLiteral("deniz@demo.example"), temporary)),
            std::nullopt);
  // The login reports no error, yet it ends in this state and not in AuthSignedIn; only the
  // password change moves it on.
  ASSERT_TRUE(std::holds_alternative<AuthMustChangePassword>(newcomer.auth().value()));
  EXPECT_EQ(runTask(newcomer.auth().changePassword(temporary, QStringLiteral("a-fresh-password"))),
            std::nullopt);
  ASSERT_TRUE(std::holds_alternative<AuthSignedIn>(newcomer.auth().value()));
  newcomer.followSession();
  TablesNotifier &floor = newcomer.tables(kBranch);
  ASSERT_TRUE(waitUntil([&] { return floor.value().hasValue(); }));
  EXPECT_FALSE(floor.value().valueOrNull()->isEmpty());

  // Disabled by the manager: the newcomer's device is signed out at once.
  StaffChange disable;
  disable.active = false;
  ASSERT_NE(runTask(staff.update(created.value()->staff().id(), disable)).value(), nullptr);
  // The newcomer makes no call here; the test just waits for the sign-out to arrive.
  ASSERT_TRUE(waitUntil([&] { return newcomer.everSignedOut(); }));
  const auto *out = std::get_if<AuthSignedOut>(&newcomer.auth().value());
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->notice(), QStringLiteral("access_revoked"));
  EXPECT_TRUE(manager.signedIn());
}

}  // namespace
}  // namespace e2e_testing
