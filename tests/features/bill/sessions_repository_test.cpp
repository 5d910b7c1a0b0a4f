/*
 * Checks the session requests from two sides. The parameterised cases compare the JSON bodies
 * built by the static functions with exact text and need no server. The fixture cases send real
 * requests through the signed-in client and check how answers come back: no session, an updated
 * bill or a typed failure.
 */
#include "features/bill/sessions_repository.h"

#include "printers.h"
#include "run_task.h"
#include "table_session_fixture.h"

#include <gtest/gtest.h>

using testing_support::runTask;

namespace {

// Fills in just the product's id and active flag, since of the product only the id ends up in an
// order body. An empty note stands for no note.
CartLine line(const QString &productId, qint64 quantity, const QString &note = {}) {
  Product::Fields product;
  product.id = productId;
  product.isActive = true;
  return CartLine({Product(product), quantity, note});
}

AdjustReason reason(const QString &text, const QString &note = {}) {
  return AdjustReason({text, note});
}

// One request body and the compact text it must serialise to. The name becomes part of the test's
// name, so it has to be unique and free of spaces.
struct BodyCase {
  const char *name;
  Json body;
  const char *expected;
};

class SessionBodies : public ::testing::TestWithParam<BodyCase> {};

// Comparing dumped text instead of JSON values makes key order count: "type" before "value" before
// "reason" is not alphabetical, so it is the order of insertion that is kept.
TEST_P(SessionBodies, AreWrittenWithTheirKeysInOrderAndOptionalOnesLeftOut) {
  EXPECT_EQ(GetParam().body.dump(), GetParam().expected);
}

Payment payment(const QString &method, qint64 amount, std::optional<Customer> customer = {}) {
  return Payment({method, amount, std::move(customer), std::nullopt});
}

// Empty values are treated differently by body. An order line without a note loses the key, as p-b
// shows, while a discount still writes "note":"" for an empty one. Item id, cancel quantity,
// customer, accept_short and overpay disappear when they are nullopt.
INSTANTIATE_TEST_SUITE_P(
    All, SessionBodies,
    ::testing::Values(
        BodyCase{
            "OrderLineNotesOnlyWhenWritten",
            SessionsRepository::orderBody("k1", {line("p-a", 2, "no sugar"), line("p-b", 1)}),
            R"({"idempotency_key":"k1","items":[{"product_id":"p-a","quantity":2,"note":"no sugar"},{"product_id":"p-b","quantity":1}]})"},
        BodyCase{"WholeBillDiscountHasNoItemKey",
                 SessionsRepository::discountBody(reason("regular"), "percent", 10, std::nullopt),
                 R"({"type":"percent","value":10,"reason":"regular","note":""})"},
        BodyCase{"LineDiscountNamesTheItemFirst",
                 SessionsRepository::discountBody(reason("late", "sorry"), "amount", 500,
                                                  QStringLiteral("i-1")),
                 R"({"item_id":"i-1","type":"amount","value":500,"reason":"late","note":"sorry"})"},
        BodyCase{"CancelWithoutQuantitySendsOnlyTheReason",
                 SessionsRepository::cancelBody("mistake", std::nullopt),
                 R"({"reason":"mistake"})"},
        BodyCase{"CancelOfPartOfALine", SessionsRepository::cancelBody("mistake", 2),
                 R"({"reason":"mistake","quantity":2})"},
        BodyCase{"PlainCloseSendsOnlyPayments",
                 SessionsRepository::closeBody({payment("cash", 1000)}, std::nullopt, std::nullopt),
                 R"({"payments":[{"method":"cash","amount":1000}]})"},
        BodyCase{
            "FullCloseCarriesCustomerShortAndOverpay",
            SessionsRepository::closeBody({payment("account", 700,
                                                   Customer({"Ada", "555", "friday"}))},
                                          reason("regular", "next time"), QStringLiteral("tip")),
            R"({"payments":[{"method":"account","amount":700,"customer":{"name":"Ada","phone":"555","note":"friday"}}],"accept_short":{"reason":"regular","note":"next time"},"overpay":"tip"})"}),
    [](const auto &info) { return std::string(info.param.name); });

using SessionsRepositoryTest = TableSessionFixture;

// The result has two layers: the outer one tells whether the request succeeded, the inner optional
// whether the table has a session. A free table is a success with an empty optional, so callers
// must check both.
TEST_F(SessionsRepositoryTest, FreeTableHasNoSessionAndIsNoFailure) {
  SessionsRepository repository(*api);
  const auto result = runTask(repository.sessionOfTable(kTable));
  ASSERT_TRUE(result.isSuccess()) << result.error()->toString().toStdString();
  EXPECT_FALSE(result.value()->has_value());
}

TEST_F(SessionsRepositoryTest, RemovingAnAdjustmentSendsNoBodyAndAnswersTheBill) {
  const QString session = openBillOn(kTable, QStringLiteral("p-espresso"), 2);
  SessionsRepository repository(*api);
  // The total before the discount is the baseline: 10 percent off must bring it down, and removing
  // the adjustment must restore it exactly.
  const auto before = runTask(repository.sessionById(session));
  ASSERT_TRUE(before.isSuccess());
  const auto discounted =
      runTask(repository.addDiscount(session, reason("regular"), "percent", 10, std::nullopt));
  ASSERT_TRUE(discounted.isSuccess()) << discounted.error()->toString().toStdString();
  ASSERT_EQ(discounted.value()->adjustments().size(), 1);
  EXPECT_LT(discounted.value()->total(), before.value()->total());

  // The adjustment is addressed by its own id, taken from the discount's answer, and the session
  // is not passed along.
  const auto removed =
      runTask(repository.removeAdjustment(discounted.value()->adjustments().front().id()));
  ASSERT_TRUE(removed.isSuccess()) << removed.error()->toString().toStdString();
  EXPECT_EQ(removed.value()->total(), before.value()->total());
  const auto deletes = server.requestLog().matching("DELETE", QStringLiteral("/adjustments/*"));
  ASSERT_EQ(deletes.size(), 1u);
  // A null body in the log means that none was sent, as opposed to an empty JSON object.
  EXPECT_TRUE(deletes.front().body.is_null());
}

TEST_F(SessionsRepositoryTest, ARefusalIsAFailureWithTheServersCode) {
  SessionsRepository repository(*api);
  const auto result = runTask(repository.sessionById(QStringLiteral("s-missing")));
  ASSERT_FALSE(result.isSuccess());
  // The cast gives null for a failure of another kind, so it is asserted before the code is read.
  const ApiError *error = result.error()->as<ApiError>();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->code, QStringLiteral("session_not_found"));
}

}  // namespace
