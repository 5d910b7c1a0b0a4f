/*
 * Loses the reply to one money write after the server has committed it, then checks that the
 * client sent it once, reported a NetworkError, and left it in the server's books exactly once.
 * The rows of kWrites carry what differs between writes: a path, an optional preparation, the
 * write and the check of the books. SetUp gives each row a newly ordered bill of kBillTotal, and
 * the single parameterised test runs the row's callbacks around the fault. Results are read on the
 * server's side, because the client never learns how its write ended.
 */
#include "features/receivables/receivables_repository.h"
#include "models/print_to.h"
#include "printers.h"
#include "restaurant_fixture.h"
#include "run_task.h"

#include "dev_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

using testing_support::runTask;
using testing_support::waitUntil;

namespace e2e_testing {
namespace {

constexpr DemoUser kOwnerOfTheBooks{"owner@demo.example", "owner-demo-pass"};
// Two espressos and a latte.
constexpr qint64 kBillTotal = 2 * 7000 + 11000;

// Cash and card payments leave the customer out; only the on_account payment in the Collect row
// names one.
Payment paid(const char *method, qint64 amount, std::optional<Customer> customer = {}) {
  return Payment({QString::fromLatin1(method), amount, std::move(customer), std::nullopt});
}

// Declared ahead because the callbacks in LostWrite take the fixture by reference, while the
// fixture needs LostWrite as its parameter type.
class LostAnswerTest;

// One money write whose answer the connection loses after the server did the work.
struct LostWrite {
  const char *name;
  const char *path;  // below "/v1", as the fault and the request log take it
  // Brings the bill to where the write can be made; runs before the fault is set.
  std::function<void(LostAnswerTest &)> prepare;
  // An empty optional means the write was reported as done, which the test treats as a failure.
  std::function<QCoro::Task<std::optional<AppError>>(LostAnswerTest &)> write;
  // Fails the test unless the server's books hold the write exactly once.
  std::function<void(LostAnswerTest &)> heldOnce;
};

// googletest finds this by argument-dependent lookup and prints the row's name instead of the raw
// bytes of the struct.
void PrintTo(const LostWrite &write, std::ostream *os) {
  *os << write.name;
}

class LostAnswerTest : public RestaurantFixture, public ::testing::WithParamInterface<LostWrite> {
 public:
  void SetUp() override {
    RestaurantFixture::SetUp();
    owner = &signIn(kOwnerOfTheBooks);
    CartNotifier &cart = owner->cart(kTable);
    for (const char *product : {"p-espresso", "p-espresso", "p-latte"})
      cart.add(*owner->product(kBranch, QString::fromLatin1(product)));
    ASSERT_FALSE(runTask(cart.send(kBranch)));
    ASSERT_TRUE(bill().heldBill());
    sessionId = bill().heldBill()->id();
    // The rows work out their expected sums from kBillTotal (25000), so a changed demo price stops
    // the test here and not as a puzzling mismatch in heldOnce.
    ASSERT_EQ(bill().heldBill()->total(), kBillTotal);
  }

  BillNotifier &bill() { return owner->bill(kTable); }
  Json books() { return sessionOnServer(sessionId); }
  void closeBill(QList<Payment> payments) {
    const auto error = runTask(bill().close(std::move(payments)));
    // A fatal assertion leaves only this helper, so the test body asks HasFatalFailure after
    // prepare before it goes on.
    ASSERT_FALSE(error) << *error;
  }
  std::vector<ReceivableRecord> &receivables() {
    return server->tables().of(QStringLiteral("t-demo")).receivables;
  }
  // An entry without the key reads as null, so it is counted only when the value looked for is
  // null itself.
  static qsizetype countOf(const Json &list, const char *key, const Json &value) {
    return std::count_if(list.begin(), list.end(),
                         [&](const Json &entry) { return entry.value(key, Json()) == value; });
  }

  RestaurantClient *owner = nullptr;
  QString sessionId;
};

TEST_P(LostAnswerTest, IsAppliedOnceAndReportedAsANetworkFailure) {
  const LostWrite &write = GetParam();
  // Rows with {} here hold an empty std::function, and calling one would throw.
  if (write.prepare) write.prepare(*this);
  ASSERT_FALSE(HasFatalFailure());
  // Clears away the requests of SetUp and prepare, so the count below covers this write alone.
  log().clear();
  faults().dropAfterCommit("POST", QString::fromLatin1(write.path));

  const std::optional<AppError> error = runTask(write.write(*this));
  EXPECT_TRUE(error && error->is<NetworkError>())
      << (error ? error->toString().toStdString() : "reported as done: the answer never came");
  // A client that repeated the request by itself would show 2 here.
  EXPECT_EQ(requests("POST", QString::fromLatin1(write.path)), 1) << "sent once";
  write.heldOnce(*this);
}

const LostWrite kWrites[] = {
    {"Discount",
     "/sessions/*/discounts",
     {},
     [](LostAnswerTest &t) {
       return t.bill().addDiscount(AdjustReason({QStringLiteral("Müdavim"), QString()}),
                                   QStringLiteral("amount"), 1000);
     },
     [](LostAnswerTest &t) {
       const Json books = t.books();
       EXPECT_EQ(books["discount_total"], 1000);
       // 25000 - 1000 leaves 24000; a discount applied twice would leave 23000.
       EXPECT_EQ(books["total"], kBillTotal - 1000);
     }},
    {"Comp",
     "/order-items/*/comp",
     {},
     [](LostAnswerTest &t) {
       return t.bill().compItem(t.bill().heldBill()->items().front().id(),
                                AdjustReason({QStringLiteral("Personel"), QString()}));
     },
     [](LostAnswerTest &t) {
       const Json books = t.books();
       EXPECT_EQ(LostAnswerTest::countOf(books["adjustments"], "kind", "comp"), 1)
           << books["adjustments"].dump();
       EXPECT_GT(books["comp_total"].get<qint64>(), 0);
     }},
    {"SplitPayment",
     "/sessions/*/close",
     {},
     [](LostAnswerTest &t) {
       return t.bill().close({paid("cash", 10000), paid("card", kBillTotal - 10000)});
     },
     [](LostAnswerTest &t) {
       const Json books = t.books();
       EXPECT_EQ(books["status"], "closed");
       // Fatal, because the lines below index both payments: 10000 in cash and the remaining 15000
       // by card.
       ASSERT_EQ(books["payments"].size(), 2u) << books["payments"].dump();
       EXPECT_EQ(books["payments"][0]["amount"], 10000);
       EXPECT_EQ(books["payments"][1]["amount"], kBillTotal - 10000);
     }},
    {"Close",
     "/sessions/*/close",
     {},
     [](LostAnswerTest &t) { return t.bill().close({paid("card", kBillTotal)}); },
     [](LostAnswerTest &t) {
       const Json books = t.books();
       EXPECT_EQ(books["status"], "closed");
       EXPECT_EQ(books["payments"].size(), 1u) << books["payments"].dump();
     }},
    {"Collect", "/receivables/*/collect",
     [](LostAnswerTest &t) {
       t.closeBill({paid("on_account", kBillTotal,
                         Customer({QStringLiteral("Ayşe Kaya"), QString(), QString()}))});
       // Both the write and its check take front() of this list, so it must not be empty.
       ASSERT_EQ(t.receivables().size(), 1u);
     },
     [](LostAnswerTest &t) {
       // The repository and the id are passed as parameters, which are kept in the coroutine's
       // frame. Captures would live in the temporary lambda, which is gone once this statement
       // ends, while the coroutine may still be suspended.
       return [](ReceivablesRepository repository,
                 QString id) -> QCoro::Task<std::optional<AppError>> {
         const Result<Receivable> result =
             co_await repository.collectReceivable(id, 5000, QStringLiteral("cash"));
         co_return result.error() ? std::optional<AppError>(*result.error()) : std::nullopt;
       }(ReceivablesRepository(t.owner->api()), t.receivables().front().id);
     },
     [](LostAnswerTest &t) {
       const ReceivableRecord &receivable = t.receivables().front();
       EXPECT_EQ(receivable.collections.size(), 1u);
       // One collection of 5000 leaves 20000 of the 25000 owed; a second would leave 15000.
       EXPECT_EQ(receivable.outstanding(), kBillTotal - 5000);
     }},
    {"Reopen", "/sessions/*/reopen",
     [](LostAnswerTest &t) { t.closeBill({paid("cash", kBillTotal)}); },
     [](LostAnswerTest &t) { return t.bill().reopen(t.sessionId, QStringLiteral("wrong table")); },
     [](LostAnswerTest &t) {
       const Json books = t.books();
       EXPECT_EQ(books["status"], "open");
       // The first payment and one reversal of it.
       EXPECT_EQ(books["payments"].size(), 2u) << books["payments"].dump();
     }},
};

// The row's name becomes the end of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Write, LostAnswerTest, ::testing::ValuesIn(kWrites),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e_testing
