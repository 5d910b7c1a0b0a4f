/*
 * Works out a bill in one routine, run, which figuresOf and discountBase both call, so the totals
 * and the room for a new discount agree. It keeps a remainder for each line and then one for the
 * bill, and each adjustment takes from what earlier ones left. Nothing is cached; each call starts
 * afresh from the session.
 */
#include "bill_arithmetic.h"

#include <algorithm>

// Adding 50 rounds half up for amounts of zero or more: 10 percent of 125 is (1250 + 50) / 100 =
// 13, of 124 it is 12.
qint64 bill_arithmetic::percentOf(qint64 base, qint64 percent) {
  return (base * percent + 50) / 100;
}

qint64 bill_arithmetic::lineValue(const OrderLine &line) {
  return line.cancelled ? 0 : line.unitPrice * line.quantity;
}

namespace {
struct Pass {
  BillFigures figures;
  QHash<QString, qint64> lineLeft;  // by line id, after comps and line discounts
  qint64 billLeft = 0;              // after bill discounts
};

// Percentages are measured on the base but capped by what is left: two discounts of 60 percent on
// 1000 want 600 each and take 600 and 400. A negative value takes nothing; left must not be
// negative.
qint64 take(const AdjustmentRecord &adjustment, qint64 base, qint64 left) {
  const qint64 wanted = adjustment.valueType == QLatin1String("percent")
                            ? bill_arithmetic::percentOf(base, adjustment.value)
                            : adjustment.value;
  return std::clamp<qint64>(wanted, 0, left);
}

Pass run(const TableSession &session) {
  Pass pass;
  BillFigures &figures = pass.figures;
  for (const OrderLine &line : session.lines) {
    const qint64 value = bill_arithmetic::lineValue(line);
    figures.subtotal += value;
    if (!line.cancelled) figures.itemCount += line.quantity;
    qint64 left = value;
    for (const AdjustmentRecord &adjustment : session.adjustments) {
      if (adjustment.kind != QLatin1String("comp") || adjustment.itemId != line.id) continue;
      // A second comp on the same line is recorded with 0.
      figures.adjustmentAmounts.insert(adjustment.id, left);
      figures.compTotal += left;
      left = 0;
    }
    const qint64 base = left;
    for (const AdjustmentRecord &adjustment : session.adjustments) {
      if (adjustment.kind != QLatin1String("discount") || adjustment.itemId != line.id) continue;
      const qint64 amount = take(adjustment, base, left);
      figures.adjustmentAmounts.insert(adjustment.id, amount);
      figures.discountTotal += amount;
      left -= amount;
    }
    pass.lineLeft.insert(line.id, left);
  }
  qint64 billBase = 0;
  for (qint64 left : pass.lineLeft) billBase += left;
  pass.billLeft = billBase;
  for (const AdjustmentRecord &adjustment : session.adjustments) {
    // A write-off is listed with its amount but does not lower the total.
    if (adjustment.kind == QLatin1String("writeoff"))
      figures.adjustmentAmounts.insert(adjustment.id, adjustment.fixedAmount);
    if (adjustment.kind != QLatin1String("discount") || !adjustment.itemId.isEmpty()) continue;
    const qint64 amount = take(adjustment, billBase, pass.billLeft);
    figures.adjustmentAmounts.insert(adjustment.id, amount);
    figures.discountTotal += amount;
    pass.billLeft -= amount;
  }
  figures.serviceCharge =
      session.serviceWaived ? 0 : bill_arithmetic::percentOf(pass.billLeft, session.servicePct);
  figures.total = pass.billLeft + figures.serviceCharge;
  return pass;
}
}  // namespace

BillFigures bill_arithmetic::figuresOf(const TableSession &session) {
  return run(session).figures;
}

qint64 bill_arithmetic::discountBase(const TableSession &session, const QString &itemId) {
  const Pass pass = run(session);
  // An unknown line id gives 0.
  return itemId.isEmpty() ? pass.billLeft : pass.lineLeft.value(itemId);
}
