/*
 * Checks that runGuarded turns the outcome of a coroutine into a Result: a returned value becomes
 * a success, a thrown AppError is kept and another exception becomes a GenericError. The small
 * coroutines suspend on a timer first, so the exceptions are raised after a resume and not during
 * the first call. The last part counts live objects to see that a value passed through the Result
 * is destroyed once.
 */
#include "core/api/run_guarded.h"

#include "printers.h"
#include "run_task.h"

#include <QTimer>

#include <gtest/gtest.h>
#include <QCoro/QCoroTimer>

#include <stdexcept>

namespace {

// Suspends once on the event loop before yielding, as a real request does.
QCoro::Task<int> answerLater(int value) {
  // The timer lives in the coroutine frame, so it survives the suspension that waits for it.
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(1);
  co_await timer;
  co_return value;
}

// The error is taken by value: a reference could outlive the caller's object once the coroutine
// has suspended.
QCoro::Task<int> raiseLater(AppError error) {
  co_await answerLater(0);
  throw error;
}

// The JSON is valid but id is a string, so get<int> throws the library's own type error, which is
// no AppError.
QCoro::Task<int> misreadAnswer() {
  co_await answerLater(0);
  const Json answer = Json::parse(R"({"id":"seven"})");
  co_return answer.at("id").get<int>();
}

QCoro::Task<> finishQuietly() {
  co_await answerLater(0);
}

TEST(RunGuarded, ValueBecomesSuccess) {
  const Result<int> result = testing_support::runTask(runGuarded(answerLater(42)));
  ASSERT_TRUE(result.isSuccess());
  EXPECT_EQ(*result.value(), 42);
}

// Compares the whole error, so a lost status, code or details would fail the test as well.
TEST(RunGuarded, RaisedAppErrorIsKeptAsItIs) {
  const AppError raised = ApiError{"", 409, "request_in_progress", Json::object()};
  const Result<int> result = testing_support::runTask(runGuarded(raiseLater(raised)));
  ASSERT_NE(result.error(), nullptr);
  EXPECT_EQ(*result.error(), raised);
}

TEST(RunGuarded, OtherExceptionBecomesGenericErrorWithItsText) {
  const Result<int> result = testing_support::runTask(runGuarded(misreadAnswer()));
  ASSERT_NE(result.error(), nullptr);
  ASSERT_TRUE(result.error()->is<GenericError>()) << *result.error();
  // The words come from the JSON library, which shows that the text of the exception is carried
  // over.
  EXPECT_TRUE(result.error()->message().contains("type must be number"))
      << result.error()->message().toStdString();
}

TEST(RunGuarded, CallWithoutValueGivesSuccess) {
  EXPECT_TRUE(testing_support::runTask(runGuarded(finishQuietly())).isSuccess());
}

// Both branches return a QString, so when has a single return type for either outcome.
TEST(ResultWhen, CallsTheBranchOfTheOutcome) {
  const Result<int> success = Success<int>{3};
  const Result<int> failure = Failure{NetworkError{"cancel"}};
  const auto describe = [](const Result<int> &r) {
    return r.when([](int v) { return QString::number(v); },
                  [](const AppError &e) { return e.toString(); });
  };
  EXPECT_EQ(describe(success), "3");
  EXPECT_EQ(describe(failure), "NetworkError(cancel)");
}

}  // namespace

namespace {
// Counts live copies, so a value destroyed twice shows as a negative count.
struct Counted {
  static inline int alive = 0;
  QString text;
  explicit Counted(QString t) : text(std::move(t)) { ++alive; }
  Counted(const Counted &other) : text(other.text) { ++alive; }
  Counted(Counted &&other) noexcept : text(std::move(other.text)) { ++alive; }
  // Assignment neither creates nor ends an object, so the count stays as it is and the defaults
  // suffice.
  Counted &operator=(const Counted &) = default;
  Counted &operator=(Counted &&) = default;
  ~Counted() { --alive; }
};

QCoro::Task<Counted> makeCounted() {
  co_return Counted(QStringLiteral("bill"));
}
}  // namespace

// The inner block ends the Result before the count is read. Zero then means that constructions and
// destructions balance: a leak would leave 1, a second destruction -1.
TEST(RunGuarded, DestroysTheValueExactlyOnce) {
  {
    const auto result = testing_support::runTask(runGuarded(makeCounted()));
    ASSERT_TRUE(result.isSuccess());
    EXPECT_EQ(result.value()->text, QStringLiteral("bill"));
  }
  EXPECT_EQ(Counted::alive, 0);
}
