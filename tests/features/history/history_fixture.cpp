/*
 * Signs a manager in and plants closed bills straight into the dev server's tables, without a
 * request from the app. The helpers start from one template, an espresso paid in cash, and date or
 * refill it before it joins the stored sessions. Nothing here announces a new bill, so a case
 * plants its bills before the terrace loads or pushes an event afterwards.
 */
#include "history_fixture.h"

#include "dev_server.h"
#include "features/branches/selected_branch_notifier.h"
#include "run_task.h"

namespace history_testing {

void HistoryFixture::SetUp() {
  TableServiceFixture::SetUp();
  signIn("manager@demo.example", "manager-demo-pass");
  // The branch list loads once; a selection made before it arrives would be reset by it.
  SelectedBranchNotifier &selected = scope.read<SelectedBranchNotifier>();
  ASSERT_TRUE(testing_support::waitUntil([&] { return selected.value().has_value(); }));
  // Drops the requests made by the sign-in and the branch load, so a case counts its own.
  log().clear();
}

namespace {
// Leaves `closedAt` unset for the caller. The payment matches the line, 1 × 6000, so a change to
// the price has to change both.
TableSession terraceBill(TenantTables &data, const QDateTime &openedAt) {
  TableSession bill;
  bill.id = data.newId("s");
  bill.branchId = QStringLiteral("b-terrace");
  bill.tableId = QStringLiteral("t-g1");
  bill.tableName = QStringLiteral("Garden 1");
  bill.status = QStringLiteral("closed");
  bill.openedAt = openedAt.toUTC();
  bill.openedBy = QStringLiteral("u-waiter");
  bill.closedBy = QStringLiteral("u-manager");
  OrderLine line;
  line.id = data.newId("oi");
  line.productId = QStringLiteral("p-espresso");
  line.productName = QStringLiteral("Espresso");
  line.unitPrice = 6000;
  line.quantity = 1;
  line.waiterId = QStringLiteral("u-waiter");
  line.createdAt = bill.openedAt;
  line.prepStatus = QStringLiteral("served");
  bill.lines.push_back(line);
  PaymentRecord cash;
  cash.id = data.newId("p");
  cash.method = QStringLiteral("cash");
  cash.amount = 6000;
  bill.payments.push_back(cash);
  return bill;
}
}  // namespace

void HistoryFixture::addTerraceBills(int count, const QDateTime &newest, int stepSeconds) {
  TenantTables &data = server->tables().of(QStringLiteral("t-demo"));
  for (int i = 0; i < count; ++i) {
    // Widened before the product so that a long run cannot overflow `int`. With a step of 600,
    // bill 0 closes at `newest` and bill 2 closes 1200 seconds earlier.
    const QDateTime closedAt = newest.addSecs(-qint64(i) * stepSeconds).toUTC();
    TableSession bill = terraceBill(data, closedAt.addSecs(-20 * 60));
    bill.closedAt = closedAt;
    data.sessions.push_back(std::move(bill));
  }
}

QString HistoryFixture::addDetailedTerraceBill() {
  TenantTables &data = server->tables().of(QStringLiteral("t-demo"));
  // Local time, since the row shows 13:21 on the local clock; 21 minutes earlier makes the opening
  // 13:00.
  const QDateTime closedAt = QDateTime(QDate::currentDate().addDays(-1), QTime(13, 21));
  TableSession bill = terraceBill(data, closedAt.addSecs(-21 * 60));
  bill.closedAt = closedAt.toUTC();
  bill.lines.clear();
  bill.payments.clear();
  const auto line = [&](const char *product, const char *name, qint64 price, int quantity) {
    OrderLine added;
    added.id = data.newId("oi");
    added.productId = QString::fromLatin1(product);
    added.productName = QString::fromLatin1(name);
    added.unitPrice = price;
    added.quantity = quantity;
    added.waiterId = QStringLiteral("u-waiter");
    added.createdAt = bill.openedAt;
    added.prepStatus = QStringLiteral("served");
    bill.lines.push_back(added);
    // Good until the next line is added, which may move the list's storage, so callers finish with
    // one line first.
    return &bill.lines.back();
  };
  line("p-latte", "Latte", 11000, 2)->prepStatus = QStringLiteral("ready");
  OrderLine *burger = line("p-burger", "Burger", 34500, 1);
  burger->cancelled = true;
  OrderLine *baklava = line("p-baklava", "Baklava", 16500, 1);
  baklava->prepStatus = QStringLiteral("preparing");
  baklava->note = QStringLiteral("Extra pistachio");
  const auto pay = [&](const char *method, qint64 amount, const QString &reverses = {}) {
    PaymentRecord payment;
    payment.id = data.newId("p");
    payment.method = QString::fromLatin1(method);
    payment.amount = amount;
    payment.reversalOf = reverses;
    bill.payments.push_back(payment);
    return payment.id;
  };
  const QString first = pay("cash", 50000);
  // Cash nets 50000 - 50000 + 50000 = 50000, the sum the summary case counts on.
  pay("cash", -50000, first);
  pay("cash", 50000);
  pay("card", 30000);
  bill.tip = 250;
  // Copied before the move below empties the bill.
  const QString id = bill.id;
  data.sessions.push_back(std::move(bill));
  return id;
}

void HistoryFixture::addTerraceBillWithoutClosingTime(const QDateTime &openedAt) {
  TenantTables &data = server->tables().of(QStringLiteral("t-demo"));
  data.sessions.push_back(terraceBill(data, openedAt));
}

}  // namespace history_testing
