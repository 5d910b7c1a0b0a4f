/*
 * These tests check the sums of a bill: subtotal, comps, discounts, service charge, total and the
 * count of items. Two small builders make order lines and adjustments, and each table case is
 * turned into the same three-line session, so only the adjustments and the service settings differ
 * between cases. The session goes through figuresOf and every resulting figure is compared with a
 * number written by hand in the case. A separate test covers the amounts reported per adjustment
 * and the base left for a further discount. Money is held as whole qint64 units, two decimals to
 * the lira-style notation, so 10000 stands for 100.00.
 */
#include "bill_arithmetic.h"

#include <gtest/gtest.h>

namespace {

OrderLine lineOf(const char *id, qint64 unitPrice, int quantity, bool cancelled = false) {
  OrderLine line;
  line.id = QString::fromLatin1(id);
  line.unitPrice = unitPrice;
  line.quantity = quantity;
  line.cancelled = cancelled;
  return line;
}

// How value is read depends on valueType: with "percent" a 10 is ten per cent, with "amount" a 550
// is 5.50 in money. Comps in the cases pass 0, because a comp takes what the line costs and not a
// given value.
AdjustmentRecord adjustment(const char *id, const char *kind, const char *itemId,
                            const char *valueType, qint64 value) {
  AdjustmentRecord record;
  record.id = QString::fromLatin1(id);
  record.kind = QString::fromLatin1(kind);
  record.itemId = QString::fromLatin1(itemId);
  record.valueType = QString::fromLatin1(valueType);
  record.value = value;
  return record;
}

// One row of the table test. Rows are filled by position, so the five expected figures must stay
// in the order subtotal, comps, discounts, service, total; swapping two of them still compiles, as
// they share a type.
struct FiguresCase {
  // Also becomes the suffix of the generated test name, so it must be unique and hold only
  // letters, digits and underscores, as GoogleTest requires.
  const char *name;
  std::vector<AdjustmentRecord> adjustments;
  int servicePct;
  bool waived;
  qint64 subtotal, comps, discounts, service, total;
};

// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. Without
// it a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const FiguresCase &c, std::ostream *out) {
  *out << c.name;
}

// Two lines: "a" 2 × 100.00 and "b" 1 × 55.50, and a cancelled "c" that counts for nothing.
TableSession sessionWith(const FiguresCase &c) {
  TableSession session;
  session.lines = {lineOf("a", 10000, 2), lineOf("b", 5550, 1), lineOf("c", 9900, 3, true)};
  session.adjustments = c.adjustments;
  session.servicePct = c.servicePct;
  session.serviceWaived = c.waived;
  return session;
}

class BillFiguresTest : public ::testing::TestWithParam<FiguresCase> {};

// The figures are tied together: total is subtotal less comps and discounts, plus service. The
// subtotal stays at 25550 in every case, since comps and discounts are reported beside it and not
// taken out of it.
TEST_P(BillFiguresTest, TotalsFollowTheLinesAndAdjustments) {
  const FiguresCase &c = GetParam();
  const BillFigures figures = bill_arithmetic::figuresOf(sessionWith(c));
  EXPECT_EQ(figures.subtotal, c.subtotal);
  EXPECT_EQ(figures.compTotal, c.comps);
  EXPECT_EQ(figures.discountTotal, c.discounts);
  EXPECT_EQ(figures.serviceCharge, c.service);
  EXPECT_EQ(figures.total, c.total);
  // Counts quantities and not lines: 2 of "a" and 1 of "b" make 3, while the 3 cancelled "c" are
  // left out.
  EXPECT_EQ(figures.itemCount, 3);
}

// The order of the steps shows in the combined cases. A line discount comes first: 550 off "b"
// leaves 20000 + 5000 = 25000, and 50 % of that is 12500, so discounts are 13050. An amount above
// the bill is cut to 25550, which leaves nothing to charge service on. A comp on "a" takes 20000,
// and a later 50 % on that line finds nothing to take. Service is worked out last: 25550 - 5550 =
// 20000, and 10 % gives 2000.
INSTANTIATE_TEST_SUITE_P(
    Cases, BillFiguresTest,
    ::testing::Values(FiguresCase{"Plain", {}, 0, false, 25550, 0, 0, 0, 25550},
                      FiguresCase{
                          "ServiceChargeRoundsHalfUp", {}, 10, false, 25550, 0, 0, 2555, 28105},
                      FiguresCase{"WaivedServiceCharge", {}, 10, true, 25550, 0, 0, 0, 25550},
                      FiguresCase{"CompTakesTheWholeLine",
                                  {adjustment("x", "comp", "a", "", 0)},
                                  0,
                                  false,
                                  25550,
                                  20000,
                                  0,
                                  0,
                                  5550},
                      FiguresCase{"BillPercentDiscount",
                                  {adjustment("x", "discount", "", "percent", 10)},
                                  0,
                                  false,
                                  25550,
                                  0,
                                  2555,
                                  0,
                                  22995},
                      FiguresCase{"LineDiscountThenBillPercentOnTheRest",
                                  {adjustment("x", "discount", "b", "amount", 550),
                                   adjustment("y", "discount", "", "percent", 50)},
                                  0,
                                  false,
                                  25550,
                                  0,
                                  550 + 12500,
                                  0,
                                  12500},
                      FiguresCase{"AmountDiscountNeverBeyondTheBill",
                                  {adjustment("x", "discount", "", "amount", 999999)},
                                  10,
                                  false,
                                  25550,
                                  0,
                                  25550,
                                  0,
                                  0},
                      FiguresCase{"DiscountOnACompedLineTakesNothing",
                                  {adjustment("x", "comp", "a", "", 0),
                                   adjustment("y", "discount", "a", "percent", 50)},
                                  0,
                                  false,
                                  25550,
                                  20000,
                                  0,
                                  0,
                                  5550},
                      FiguresCase{"ServiceChargeOnWhatDiscountsLeave",
                                  {adjustment("x", "discount", "", "amount", 5550)},
                                  10,
                                  false,
                                  25550,
                                  0,
                                  5550,
                                  2000,
                                  22000}),
    [](const auto &info) { return std::string(info.param.name); });

// The amounts are keyed by the adjustment's id. Half of 333 is 166.5, so the discount is 167 and
// 333 - 167 = 166 remains; the base for the line and the base for the bill agree because "a" is
// the only line.
TEST(BillArithmeticTest, AdjustmentAmountsAreReportedPerAdjustment) {
  TableSession session;
  session.lines = {lineOf("a", 333, 1)};
  session.adjustments = {adjustment("d", "discount", "a", "percent", 50)};
  const BillFigures figures = bill_arithmetic::figuresOf(session);
  EXPECT_EQ(figures.adjustmentAmounts.value(QStringLiteral("d")), 167);  // 166.5 rounds up
  EXPECT_EQ(bill_arithmetic::discountBase(session, QStringLiteral("a")), 166);
  EXPECT_EQ(bill_arithmetic::discountBase(session, {}), 166);
}

}  // namespace
