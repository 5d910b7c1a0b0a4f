/*
 * Puts a bill on account through the sessions repository: it places an order of two espressos,
 * then closes the bill with one on_account payment over its whole total, naming the customer. The
 * sum comes from the placed bill, so tests need no price of their own. The log is cleared last, so
 * their request counts start at zero.
 */
#include "receivables_fixture.h"

#include "features/bill/sessions_repository.h"
#include "run_task.h"

#include <QUuid>

namespace receivables_testing {

qint64 ReceivablesFixture::closeOnAccount(const QString &tableId, const QString &customer,
                                          const QString &phone, const QString &note) {
  SessionsRepository &sessions = scope.read<SessionsRepository>();
  Product::Fields espresso;
  espresso.id = QStringLiteral("p-espresso");
  espresso.isActive = true;
  const Result<PlacedOrder> placed = testing_support::runTask(
      sessions.placeOrder(tableId, QUuid::createUuid().toString(QUuid::WithoutBraces),
                          {CartLine({Product(espresso), 2, {}})}));
  if (!placed.value()) {
    ADD_FAILURE() << "order refused";
    return 0;
  }
  const Bill &bill = placed.value()->bill();
  const Payment onAccount(
      {QStringLiteral("on_account"), bill.total(), Customer({customer, phone, note}), {}});
  const Result<Bill> closed =
      testing_support::runTask(sessions.close(bill.id(), {onAccount}, std::nullopt, std::nullopt));
  if (!closed.value()) ADD_FAILURE() << "close refused";
  log().clear();
  return bill.total();
}

}  // namespace receivables_testing
