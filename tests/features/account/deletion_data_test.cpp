/*
 * Checks the layers below the deletion pages: the due date, the request body, the repository and
 * the controller. The first two are plain functions tested without a server; the others are called
 * after a sign-in, and the tests compare their results with the requests the server logged and
 * with the date held by the current user. Together they fix one rule: the client's date follows
 * what the server answered, and an unusable answer or a failed cancel never passes for success.
 */
#include "core/auth/current_user_notifier.h"
#include "core/i18n/long_date.h"
#include "features/account/deletion_controller.h"
#include "features/account/deletion_dates.h"
#include "features/account/deletion_repository.h"
#include "features/security/security_fixture.h"
#include "printers.h"

#include <ctime>

using testing_support::runTask;

namespace {

class DeletionDataTest : public SecurityFixture {};

// A zone with daylight saving for one test, so thirty days of 24 hours would show.
struct ZoneForTest {
  // The old value is read in the initialiser, before the body overwrites it. tzset() makes the C
  // library take up the new zone.
  explicit ZoneForTest(const char *zone) : saved(qgetenv("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~ZoneForTest() {
    // A null array means TZ was not set at all, so it is removed again instead of being left
    // behind as an empty variable.
    if (saved.isNull())
      qunsetenv("TZ");
    else
      qputenv("TZ", saved);
    tzset();
  }
  QByteArray saved;
};

TEST(DeletionDueDate, AddsThirtyCalendarDaysAndKeepsTheHour) {
  const ZoneForTest berlin("Europe/Berlin");
  // Month lengths matter here: 31 January 2025 plus 30 days passes 28 days of February and lands
  // on 2 March, while 10 February 2024 passes a 29th and lands on 11 March.
  const struct {
    QDateTime now;
    QDate due;
  } cases[] = {
      {QDateTime(QDate(2025, 1, 31), QTime(9, 41, 27)), QDate(2025, 3, 2)},
      {QDateTime(QDate(2025, 12, 15), QTime(23, 5)), QDate(2026, 1, 14)},
      {QDateTime(QDate(2024, 2, 10), QTime(0, 0)), QDate(2024, 3, 11)},
      // Across the spring change: the hour stays, though the span is 23 hours short of 30 days.
      {QDateTime(QDate(2025, 3, 10), QTime(9, 41)), QDate(2025, 4, 9)},
      {QDateTime(QDate(2025, 3, 30), QTime(0, 30)), QDate(2025, 4, 29)},
  };
  for (const auto &c : cases) {
    const QDateTime due = deletionDueDate(c.now).toLocal().toQDateTime();
    EXPECT_EQ(due.date(), c.due) << c.now.toString().toStdString();
    // Seconds are dropped: 09:41:27 becomes 09:41:00. For 10 March, adding 720 hours instead of 30
    // calendar days would give 10:41 in summer time.
    EXPECT_EQ(due.time(), QTime(c.now.time().hour(), c.now.time().minute()));
  }
  EXPECT_EQ(formatLongDate(deletionDueDate(cases[0].now), QStringLiteral("en")), "March 2, 2025");
  EXPECT_EQ(formatLongDate(deletionDueDate(cases[1].now), QStringLiteral("de")), "14. Januar 2026");
}

// Blanks can be part of a password, so it is left alone; the code is trimmed, and three blanks
// count as no code, which leaves the key out of the body.
TEST(DeletionCredentialsBody, SendsThePasswordAsTypedAndACodeOnlyWhenOneWasTyped) {
  EXPECT_EQ(deletionCredentialsBody(QStringLiteral(" pw "), std::nullopt),
            (Json{{"current_password", " pw "}}));
  EXPECT_EQ(deletionCredentialsBody(QStringLiteral("pw"), QStringLiteral("   ")),
            (Json{{"current_password", "pw"}}));
  EXPECT_EQ(deletionCredentialsBody(QStringLiteral("pw"), QStringLiteral(" 123456 ")),
            (Json{{"current_password", "pw"}, {"code", "123456"}}));
}

TEST_F(DeletionDataTest, ASchedulingAnswerWithoutADateIsAFailure) {
  signIn("owner@demo.example", "owner-demo-pass");
  DeletionRepository &repository = scope.read<DeletionRepository>();
  // The date is missing, a number, or text that is no date. In each case the server answers
  // normally, so it is the repository that has to turn the answer into an error.
  for (const Json &answer :
       {Json::object(), Json{{"deletion_due_at", 5}}, Json{{"deletion_due_at", "next month"}}}) {
    SCOPED_TRACE(answer.dump());
    server.faults().answerNext("DELETE", QStringLiteral("/me/company"), answer);
    const Result<DateTime> result = runTask(repository.scheduleCompanyDeletion(
        std::nullopt, QStringLiteral("demo"), QStringLiteral("owner-demo-pass")));
    // error() is a null pointer on success, so it is asserted before the next line dereferences
    // it; value() works the other way round.
    ASSERT_NE(result.error(), nullptr);
    EXPECT_TRUE(result.error()->is<GenericError>());
  }
  // The slug goes trimmed and in lower case.
  const Result<DateTime> scheduled = runTask(repository.scheduleCompanyDeletion(
      std::nullopt, QStringLiteral("  DeMo "), QStringLiteral("owner-demo-pass")));
  ASSERT_NE(scheduled.value(), nullptr);
  EXPECT_EQ(sent("DELETE", "/me/company").back().body["confirm_slug"], "demo");
}

TEST_F(DeletionDataTest, TheControllerKeepsTheUsersDeletionDateInStepWithTheServer) {
  signIn("owner@demo.example", "owner-demo-pass");
  DeletionController &controller = scope.read<DeletionController>();
  CurrentUserNotifier &user = scope.read<CurrentUserNotifier>();

  // The owner's own account is refused, and the user is read again.
  const size_t reads = sent("GET", "/me").size();
  const std::optional<AppError> refused =
      runTask(controller.deleteAccount(std::nullopt, QStringLiteral("owner-demo-pass")));
  ASSERT_TRUE(refused);
  EXPECT_TRUE(isOwnerMustDeleteCompany(*refused));
  EXPECT_EQ(sent("GET", "/me").size(), reads + 1);

  // The controller takes the password before the slug, the repository the slug before the
  // password. Both are strings, so a swap would still compile. A false result means no error.
  EXPECT_FALSE(runTask(controller.scheduleCompanyDeletion(
      std::nullopt, QStringLiteral("owner-demo-pass"), QStringLiteral("demo"))));
  ASSERT_TRUE(user.value()->tenant().deletionDueAt());
  // A copy of the date, to compare with after the second attempt.
  const DateTime due = *user.value()->tenant().deletionDueAt();

  // Scheduling again: the server's date stays and the error is reported.
  const std::optional<AppError> pending = runTask(controller.scheduleCompanyDeletion(
      std::nullopt, QStringLiteral("owner-demo-pass"), QStringLiteral("demo")));
  ASSERT_TRUE(pending);
  EXPECT_EQ(pending->as<ApiError>()->code, "deletion_pending");
  EXPECT_EQ(*user.value()->tenant().deletionDueAt(), due);

  EXPECT_FALSE(runTask(controller.cancelCompanyDeletion()));
  EXPECT_FALSE(user.value()->tenant().deletionDueAt());
  // Nothing pending any more counts as done.
  EXPECT_FALSE(runTask(controller.cancelCompanyDeletion()));
  // The second cancel was sent too; it is the server's answer that is treated as done, not a check
  // in the client.
  EXPECT_EQ(sent("POST", "/me/company/restore").size(), 2u);
  // Any other failure keeps the date as it is.
  runTask(controller.scheduleCompanyDeletion(std::nullopt, QStringLiteral("owner-demo-pass"),
                                             QStringLiteral("demo")));
  // Scheduled again just above, so there is a date that the failed cancel could wrongly clear.
  server.faults().failNext("POST", QStringLiteral("/me/company/restore"), 503,
                           QStringLiteral("unavailable"));
  EXPECT_TRUE(runTask(controller.cancelCompanyDeletion()));
  EXPECT_TRUE(user.value()->tenant().deletionDueAt());
}

}  // namespace
