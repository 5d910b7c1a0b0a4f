/*
 * Builds finished bills from a small spec and appends them to the tenant's sessions. For each bill
 * add() picks a time and a table, makes one order with its lines, then either voids the bill or
 * adds discount, payments and tip. Choices come from the bill's number n or from one generator
 * with a fixed seed, so adding, dropping or moving a single draw changes the bills that follow.
 * Payments come after the discount because payArchiveBill() works from the bill as it stands at
 * that moment.
 */
#include "closed_history_seed.h"

#include "bill_arithmetic.h"

#include <random>
#include <stdexcept>

namespace {

// The first two open the bills; the third only takes single lines, see waiterId below.
const QStringList kArchiveWaiters = {QStringLiteral("u-waiter"), QStringLiteral("u-newbie"),
                                     QStringLiteral("u-manager")};
const QStringList kArchiveClosers = {QStringLiteral("u-manager"), QStringLiteral("u-owner")};

PaymentRecord archivePayment(TenantTables &data, const QString &method, qint64 amount,
                             const QDateTime &at) {
  PaymentRecord payment;
  payment.id = data.newId("p");
  payment.method = method;
  payment.amount = amount;
  payment.at = at;
  return payment;
}

// Pays the bill's total: in cash, by card, or split between the two.
void payArchiveBill(TenantTables &data, TableSession &bill, std::mt19937 &random) {
  const qint64 total = bill_arithmetic::figuresOf(bill).total;
  switch (random() % 4) {
    case 0:
    case 1:
      bill.payments.push_back(archivePayment(data, "card", total, bill.closedAt));
      break;
    case 2:
      bill.payments.push_back(archivePayment(data, "cash", total, bill.closedAt));
      break;
    default: {
      // The card takes the rest, so an odd total loses nothing: 1001 splits into 500 in cash and
      // 501 by card.
      const qint64 cash = total / 2;
      bill.payments.push_back(archivePayment(data, "cash", cash, bill.closedAt));
      bill.payments.push_back(archivePayment(data, "card", total - cash, bill.closedAt));
    }
  }
}

}  // namespace

void closed_history_seed::add(const Json &spec, TenantTables &data, const QDateTime &now) {
  if (!spec.is_object()) return;
  const QString branchId = jsonText(spec, "branch_id");
  const int bills = spec.value("bills", 0);
  const int days = spec.value("days", 0);
  // The pointers kept here and in products hold only while data.tables and data.products do not
  // grow, so the loop over the bills must not add to either.
  std::vector<const TableRecord *> tables;
  for (const TableRecord &table : data.tables)
    if (table.branchId == branchId && table.active) tables.push_back(&table);
  std::vector<const ProductRecord *> products;
  for (const ProductRecord &product : data.products)
    if (product.active) products.push_back(&product);
  // Asking for no bills is no error, so this comes before the check that throws.
  if (bills <= 0 || days <= 0) return;
  if (tables.empty() || products.empty())
    throw std::runtime_error("closed_history: the branch needs tables and products");

  // The C++ standard fixes the sequence of mt19937, and remainders, unlike the library's
  // distributions, give the same draws on every platform.
  std::mt19937 random(20240229u);
  const QDate today = now.toLocalTime().date();
  for (int n = 0; n < bills; ++n) {
    // Oldest first, so the archive reads like the days it stands for; every closing second
    // is distinct, which keeps the newest-first order total.
    const int day = int((qint64(n) * days) / bills);
    // Subtracts the number of the day's first bill, rounded up. With 10 bills over 3 days, n = 6
    // falls on day 1, whose first bill is 10 / 3 rounded up, 4, so onDay is 2.
    const int onDay = n - int((qint64(day) * bills + days - 1) / days);
    // Day 0 lies `days` days back and the last one is yesterday. Bills of a day get slots of 600
    // seconds, and the random part stays below 500, so neighbours cannot meet.
    const QDateTime dayStart(today.addDays(day - days), QTime(11, 0));
    const QDateTime closedAt =
        dayStart.addSecs(qint64(onDay) * 600 + qint64(random() % 500)).toUTC();
    const TableRecord &table = *tables[std::size_t(n) % tables.size()];

    TableSession bill;
    bill.id = data.newId("s");
    bill.branchId = branchId;
    bill.tableId = table.id;
    bill.tableName = table.name;
    bill.area = table.area;
    // This is 8 to 87 minutes before closing, so lines served 5 minutes after opening are served
    // before the bill closes.
    bill.openedAt = closedAt.addSecs(-60 * qint64(8 + random() % 80));
    bill.openedBy = kArchiveWaiters[int(random() % 2)];
    bill.closedAt = closedAt;
    bill.closedBy = kArchiveClosers[int(random() % kArchiveClosers.size())];
    const QString orderId = data.newId("o");
    bill.orders.push_back({orderId, bill.openedBy, bill.openedAt});
    const bool voided = n % 37 == 5;
    const int lineCount = voided ? 1 : 1 + int(random() % 4);
    for (int i = 0; i < lineCount; ++i) {
      const ProductRecord &product = *products[random() % products.size()];
      OrderLine line;
      line.id = data.newId("oi");
      line.orderId = orderId;
      line.productId = product.id;
      line.productName = product.name;
      // As an order placed now would carry them, so the reports group the archive too.
      const CategoryRecord *category = data.category(product.categoryId);
      line.categoryName = category ? category->name : QString();
      line.station = !product.station.isEmpty()
                         ? product.station
                         : (category ? category->station : QStringLiteral("kitchen"));
      line.unitPrice = product.offers.value(branchId).priceOverride.value_or(product.price);
      line.quantity = 1 + int(random() % 3);
      // On every fifth bill the second line, if there is one, goes to the manager, so one bill can
      // hold lines of two waiters.
      line.waiterId = i == 1 && n % 5 == 0 ? kArchiveWaiters[2] : bill.openedBy;
      line.createdAt = bill.openedAt;
      line.prepStatus = QStringLiteral("served");
      line.servedAt = bill.openedAt.addSecs(300);
      // Asking for more than two lines leaves at least two that are not cancelled.
      if (voided || (lineCount > 2 && i == 0 && n % 7 == 0)) {
        line.cancelled = true;
        line.cancelReason = voided ? QStringLiteral("Guest left") : QStringLiteral("Wrong order");
      }
      bill.lines.push_back(line);
    }
    if (voided) {
      bill.status = QStringLiteral("void");
      data.sessions.push_back(std::move(bill));
      continue;
    }
    bill.status = QStringLiteral("closed");
    if (n % 11 == 3) {
      AdjustmentRecord discount;
      discount.id = data.newId("a");
      discount.kind = QStringLiteral("discount");
      discount.valueType = QStringLiteral("percent");
      discount.value = 10;
      discount.reason = QStringLiteral("Regular guest");
      discount.staffId = bill.closedBy;
      bill.adjustments.push_back(discount);
    }
    if (n % 13 == 4) {
      // Closed once, reopened to change the payment, closed again.
      payArchiveBill(data, bill, random);
      // Reversals are collected apart, because adding to bill.payments inside the loop would
      // invalidate its iterators. A total of 1000 leaves 1000 and -1000, and the second
      // payArchiveBill() adds 1000 again, perhaps by another method.
      std::vector<PaymentRecord> reversals;
      for (const PaymentRecord &payment : bill.payments) {
        PaymentRecord reversal = archivePayment(data, payment.method, -payment.amount, closedAt);
        reversal.reversalOf = payment.id;
        reversals.push_back(reversal);
      }
      bill.payments.insert(bill.payments.end(), reversals.begin(), reversals.end());
      bill.reopenCount = 1;
    }
    payArchiveBill(data, bill, random);
    if (n % 9 == 2) bill.tip = 250;
    data.sessions.push_back(std::move(bill));
  }
}
