#pragma once

#include "table_records.h"

#include <QHash>

// The figures of a bill, computed from its lines and adjustments. Comps take a whole line;
// line discounts apply to what the comp left; bill discounts to what the lines left; the
// service charge to what the discounts left. Percentages round half up to a minor unit.
struct BillFigures {
  qint64 subtotal = 0;
  qint64 compTotal = 0;
  qint64 discountTotal = 0;
  qint64 serviceCharge = 0;
  qint64 total = 0;  // what the payments must cover
  int itemCount = 0;
  QHash<QString, qint64> adjustmentAmounts;  // by adjustment id
};

namespace bill_arithmetic {
qint64 percentOf(qint64 base, qint64 percent);
qint64 lineValue(const OrderLine &line);
BillFigures figuresOf(const TableSession &session);
// What a new discount may still take off its base: the line after its comp and earlier
// discounts, or the bill after every line adjustment and earlier bill discounts.
qint64 discountBase(const TableSession &session, const QString &itemId);
}  // namespace bill_arithmetic
