/*
 * Checks how bills, their items, payments and adjustments, and placed orders are read from JSON.
 * Most cases start from a minimal item or bill and use with or without to change or drop one
 * field, so a different result points to that field. Some absent fields take defaults, while
 * others make the whole reading fail with ModelReadError.
 */
#include "model_json.h"
#include "models/bill.h"
#include "models/placed_order.h"
#include "models/prep_status.h"
#include "models/print_to.h"
#include "printers.h"

#include <gtest/gtest.h>

namespace {

const Json kItem = parseJson(R"({"id": "i1", "product_id": "p1", "product_name": "Tea",
  "unit_price": 1500, "quantity": 2, "waiter_id": "w1", "created_at": "2024-05-01T10:05:00Z"})");

const Json kBill = parseJson(R"({"id": "s1", "branch_id": "b1", "table_id": "t1",
  "table_name": "A1", "status": "open", "total": 3000, "opened_at": "2024-05-01T10:00:00Z"})");

TEST(BillStatusReading, VoidIsTheWireWordForVoided) {
  // Matching is exact and case-sensitive: only "void" gives voided, while "voided", "Closed" and
  // empty text all fall back to open.
  const std::pair<const char *, BillStatus> cases[] = {
      {"void", BillStatus::voided}, {"voided", BillStatus::open}, {"closed", BillStatus::closed},
      {"open", BillStatus::open},   {"Closed", BillStatus::open}, {"", BillStatus::open}};
  for (const auto &[wire, status] : cases) {
    EXPECT_EQ(Bill::fromJson(with(kBill, "status", wire)).status(), status) << wire;
  }
  // The fallback covers unknown words only; an absent status throws.
  EXPECT_THROW(Bill::fromJson(without(kBill, "status")), ModelReadError);
}

TEST(BillReading, MissingListsAndAmountsTakeDefaults) {
  const Bill bill = Bill::fromJson(kBill);
  EXPECT_TRUE(bill.items().isEmpty());
  EXPECT_TRUE(bill.payments().isEmpty());
  EXPECT_TRUE(bill.adjustments().isEmpty());
  EXPECT_EQ(bill.compTotal() + bill.discountTotal() + bill.serviceCharge() + bill.servicePct() +
                bill.writeoff() + bill.tip(),
            0);
  EXPECT_FALSE(bill.serviceWaived());
  EXPECT_EQ(bill.guestCount(), std::nullopt);
  // The fraction is dropped, not rounded: 3.7 guests read as 3, where rounding would give 4.
  EXPECT_EQ(Bill::fromJson(with(kBill, "guest_count", 3.7)).guestCount(), 3);
  EXPECT_EQ(Bill::fromJson(with(kBill, "service_charge_pct", 10)).servicePct(), 10);
  EXPECT_TRUE(Bill::fromJson(with(kBill, "service_charge_waived", true)).serviceWaived());
}

TEST(BillReading, OneMalformedElementFailsTheBill) {
  // The valid kItem beside the bad string does not save the bill: a malformed element is not
  // skipped.
  EXPECT_THROW(Bill::fromJson(with(kBill, "items", Json::array({kItem, "i2"}))), ModelReadError);
  EXPECT_THROW(Bill::fromJson(with(kBill, "items", Json::array({without(kItem, "waiter_id")}))),
               ModelReadError);
  EXPECT_THROW(Bill::fromJson(with(kBill, "payments", parseJson(R"([{"method": "cash",
    "amount": "100"}])"))),
               ModelReadError);
  // Numbers sent as text are not converted, so "3000" fails although 3000 reads.
  EXPECT_THROW(Bill::fromJson(with(kBill, "total", "3000")), ModelReadError);
}

TEST(BillItemReading, StatusAndPrepStatus) {
  const BillItem live = BillItem::fromJson(kItem);
  EXPECT_FALSE(live.cancelled());
  // kItem has no prep_status, and absence reads as served. An unrecognised word such as "Ready"
  // parses to queued instead, so the two defaults differ.
  EXPECT_EQ(live.prepStatus(), u"served");
  EXPECT_EQ(live.note(), u"");
  EXPECT_EQ(live.cancelReason(), std::nullopt);
  EXPECT_FALSE(BillItem::fromJson(with(kItem, "status", "active")).cancelled());
  // A status of the wrong type is tolerated here and leaves the item active, unlike a bill's
  // total.
  EXPECT_FALSE(BillItem::fromJson(with(kItem, "status", 3)).cancelled());
  EXPECT_TRUE(BillItem::fromJson(with(kItem, "status", "cancelled")).cancelled());
  EXPECT_EQ(parsePrepStatus(BillItem::fromJson(with(kItem, "prep_status", "ready")).prepStatus()),
            PrepStatus::ready);
  EXPECT_EQ(parsePrepStatus(u"Ready"), PrepStatus::queued);
  EXPECT_EQ(parsePrepStatus(live.prepStatus()), PrepStatus::served);
}

TEST(AdjustmentReading, AmountsDefaultToZero) {
  const Adjustment adjustment = Adjustment::fromJson(parseJson(R"({"id": "a1", "kind": "comp"})"));
  EXPECT_EQ(adjustment.amount(), 0);
  EXPECT_EQ(adjustment.value(), 0);
  EXPECT_EQ(adjustment.reason(), u"");
  EXPECT_EQ(adjustment.itemId(), std::nullopt);
}

TEST(PaymentReading, CustomerIsNeverRead) {
  const Payment payment = Payment::fromJson(parseJson(
      R"({"method": "on_account", "amount": 500, "customer": {"name": "X"}, "reversal_of": "p0"})"));
  // The input does carry a customer object, so the empty result shows that it is ignored, while
  // reversal_of beside it is read.
  EXPECT_EQ(payment.customer(), std::nullopt);
  EXPECT_EQ(payment.reversalOf(), QStringLiteral("p0"));
}

TEST(PlacedOrderReading, ReplayedDefaultsAndSessionIsRequired) {
  const PlacedOrder order = PlacedOrder::fromJson(Json{{"order_id", "o1"}, {"session", kBill}});
  EXPECT_FALSE(order.replayed());
  EXPECT_EQ(order.bill(), Bill::fromJson(kBill));
  EXPECT_THROW(PlacedOrder::fromJson(Json{{"order_id", "o1"}}), ModelReadError);
  // An explicit null session is refused just like an absent one.
  EXPECT_THROW(PlacedOrder::fromJson(Json{{"order_id", "o1"}, {"session", nullptr}}),
               ModelReadError);
}

}  // namespace
