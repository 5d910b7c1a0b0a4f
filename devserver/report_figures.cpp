/*
 * Computes a report's figures in one pass over the tenant's bills and one over its receivables,
 * and settles which branches a report covers. reportBranches fills the list of ids that
 * reportFigures then filters by. Sums gather in plain totals and in Rows tables, which become one
 * JSON object at the end. Sales count on the day a bill closed, cancelled and served lines by
 * their own times, and open bills and outstanding receivables whatever the period.
 */
#include "report_figures.h"

#include "bill_arithmetic.h"

#include <QMap>

#include <algorithm>

namespace {
QString nameOf(const Caller &caller, const QString &userId) {
  for (const User &user : caller.tenant->users)
    if (user.id == userId) return user.name;
  // An unknown user gives an empty name, so the row is kept and only its name is blank.
  return {};
}

// Rows summed under a key, kept in the order first seen.
struct Rows {
  // The hash below has no dependable order, so the keys are also listed here as they arrive.
  QStringList order;
  QHash<QString, QMap<QString, qint64>> sums;
  QHash<QString, Json> labels;

  // The label counts only on the first add of a key; later calls pass {} for it. The call that may
  // come first for a key must therefore carry the label, or its row has only numbers.
  void add(const QString &key, const Json &label, const QString &field, qint64 value) {
    // Tested before the sum is touched, because sums[key] would create the entry and the key would
    // never reach the order list.
    if (!sums.contains(key)) {
      order << key;
      labels.insert(key, label);
    }
    sums[key][field] += value;
  }
  Json json(const QStringList &fields, const char *sortField = nullptr) const {
    QStringList keys = order;
    if (sortField) {
      // Highest value first; the stable sort leaves equal rows in the order they were first seen.
      std::stable_sort(keys.begin(), keys.end(), [&](const QString &a, const QString &b) {
        return sums[a].value(QString::fromLatin1(sortField)) >
               sums[b].value(QString::fromLatin1(sortField));
      });
    }
    Json rows = Json::array();
    for (const QString &key : keys) {
      Json row = labels.value(key);
      // A field never added to a key reads as 0, so all rows of a table carry the same fields.
      for (const QString &field : fields) row[stdString(field)] = sums[key].value(field);
      rows.push_back(row);
    }
    return rows;
  }
};
}  // namespace

Json reportFigures(const Caller &caller, const QStringList &branchIds, const ReportPeriod &period) {
  qint64 revenue = 0, closedBills = 0, voidBills = 0, openBills = 0, openTotal = 0;
  qint64 cancelledItems = 0, cancelledAmount = 0, gross = 0, discounts = 0, comps = 0;
  qint64 writeoffs = 0, serviceCharges = 0, tips = 0, tableMinutes = 0;
  qint64 receivablesOpen = 0, collected = 0;
  Rows byMethod, products, waiters, hours, categories, areas, prep, cancelReasons, reasons, staff,
      branches, days;
  // Seeds a zero row for each day, in date order. A week with one closed bill still gives seven
  // rows, and the bills below add to rows that already have their label.
  for (QDate day = period.from; day <= period.to; day = day.addDays(1))
    days.add(day.toString(Qt::ISODate), {{"date", stdString(day.toString(Qt::ISODate))}}, "revenue",
             0);
  // Branches are seeded the same way: one without bills shows zeros, and the later adds rely on
  // the name stored here.
  for (const TenantBranch &branch : caller.tenant->branches)
    if (branchIds.contains(branch.id))
      branches.add(branch.id, {{"name", stdString(branch.name)}}, "bills", 0);

  for (const TableSession &session : caller.data->sessions) {
    if (!branchIds.contains(session.branchId)) continue;
    const BillFigures figures = bill_arithmetic::figuresOf(session);
    for (const OrderLine &line : session.lines) {
      // Runs before the bill's status is looked at, so cancelled lines count on open and void
      // bills too, dated by when the line was created.
      if (!line.cancelled || !period.holds(line.createdAt)) continue;
      cancelledItems += line.quantity;
      cancelledAmount += line.unitPrice * line.quantity;
      cancelReasons.add(line.cancelReason, {{"reason", stdString(line.cancelReason)}}, "quantity",
                        line.quantity);
      cancelReasons.add(line.cancelReason, {}, "amount", line.unitPrice * line.quantity);
    }
    for (const OrderLine &line : session.lines) {
      if (line.cancelled || !line.servedAt.isValid() || !period.holds(line.servedAt)) continue;
      prep.add(line.station, {{"station", stdString(line.station)}}, "items", line.quantity);
      // Whole minutes are weighted by quantity, so that dividing by the items later gives an
      // average per item: 2 items at 10 minutes and 1 at 4 make 24 / 3 = 8.
      prep.add(line.station, {}, "minutes_sum",
               line.createdAt.secsTo(line.servedAt) / 60 * line.quantity);
    }
    // Open bills must be taken out before the closing time is tested, since holds() is false for a
    // time that is not valid and would drop them.
    if (session.status == QLatin1String("open")) {
      ++openBills;
      openTotal += figures.total;
      continue;
    }
    if (!period.holds(session.closedAt)) continue;
    // A void bill is counted by its closing day but adds nothing to sales, payments or staff.
    if (session.status == QLatin1String("void")) {
      ++voidBills;
      continue;
    }
    ++closedBills;
    qint64 paid = 0;
    for (const PaymentRecord &payment : session.payments) {
      paid += payment.amount;
      byMethod.add(payment.method, {}, "amount", payment.amount);
    }
    // The payments include the tip, so it is taken out: 11000 paid with a tip of 1000 is 10000 of
    // revenue.
    const qint64 billRevenue = paid - session.tip;
    revenue += billRevenue;
    gross += figures.subtotal;
    discounts += figures.discountTotal;
    comps += figures.compTotal;
    serviceCharges += figures.serviceCharge;
    writeoffs += session.writeoff;
    tips += session.tip;
    tableMinutes += session.openedAt.secsTo(session.closedAt) / 60;
    // Local time, as in ReportPeriod::holds, so the day found here is one of the seeded days. The
    // hour key pairs weekday and hour: Monday at 13 is "1-13".
    const QDateTime closedLocal = session.closedAt.toLocalTime();
    const QString hourKey =
        QStringLiteral("%1-%2").arg(closedLocal.date().dayOfWeek()).arg(closedLocal.time().hour());
    hours.add(hourKey,
              {{"weekday", closedLocal.date().dayOfWeek()}, {"hour", closedLocal.time().hour()}},
              "revenue", billRevenue);
    hours.add(hourKey, {}, "bills", 1);
    const QString dayKey = closedLocal.date().toString(Qt::ISODate);
    days.add(dayKey, {}, "revenue", billRevenue);
    days.add(dayKey, {}, "closed_bills", 1);
    areas.add(session.area, {{"area", stdString(session.area)}}, "bills", 1);
    areas.add(session.area, {}, "revenue", billRevenue);
    branches.add(session.branchId, {}, "bills", 1);
    branches.add(session.branchId, {}, "revenue", billRevenue);
    for (const OrderLine &line : session.lines) {
      if (line.cancelled) continue;
      // No adjustment is taken off here, so the revenue of the products need not add up to the
      // revenue of the bills.
      const qint64 value = line.unitPrice * line.quantity;
      // Grouped by product id: when the name or category differs between lines, the first one seen
      // is shown.
      products.add(
          line.productId,
          {{"name", stdString(line.productName)}, {"category", stdString(line.categoryName)}},
          "quantity", line.quantity);
      products.add(line.productId, {}, "revenue", value);
      categories.add(line.categoryName, {{"name", stdString(line.categoryName)}}, "quantity",
                     line.quantity);
      categories.add(line.categoryName, {}, "revenue", value);
      const QString waiter = nameOf(caller, line.waiterId);
      waiters.add(line.waiterId, {{"name", stdString(waiter)}}, "items", line.quantity);
      waiters.add(line.waiterId, {}, "revenue", value);
    }
    for (const AdjustmentRecord &adjustment : session.adjustments) {
      const qint64 amount = figures.adjustmentAmounts.value(adjustment.id);
      // Kind and reason together form the key, so one reason used for both a comp and a discount
      // gives two rows.
      const QString key = adjustment.kind + u'\n' + adjustment.reason;
      reasons.add(key,
                  {{"kind", stdString(adjustment.kind)}, {"reason", stdString(adjustment.reason)}},
                  "count", 1);
      reasons.add(key, {}, "amount", amount);
      // A kind other than comp or writeoff counts as a discount.
      const QString field = adjustment.kind == QLatin1String("comp") ? QStringLiteral("comps")
                            : adjustment.kind == QLatin1String("writeoff")
                                ? QStringLiteral("writeoffs")
                                : QStringLiteral("discounts");
      staff.add(adjustment.staffId, {{"name", stdString(nameOf(caller, adjustment.staffId))}},
                field, amount);
    }
    // Tips go to whoever closed the bill, in the same row as that person's adjustments. A bill
    // without a tip adds no row.
    if (session.tip > 0)
      staff.add(session.closedBy, {{"name", stdString(nameOf(caller, session.closedBy))}}, "tips",
                session.tip);
  }
  for (const ReceivableRecord &receivable : caller.data->receivables) {
    if (!branchIds.contains(receivable.branchId) || receivable.status == QLatin1String("cancelled"))
      continue;
    // What is still owed ignores the period; only the collections below are held against it.
    receivablesOpen += receivable.outstanding();
    for (const CollectionRecord &collection : receivable.collections)
      if (period.holds(collection.at)) collected += collection.amount;
  }

  // Starts as an empty object, so a period without payments answers {} and not null.
  Json methods = Json::object();
  for (const QString &method : byMethod.order)
    methods[stdString(method)] = byMethod.sums[method].value("amount");
  Json prepRows = Json::array();
  for (const QString &station : prep.order) {
    const auto &sums = prep.sums[station];
    const qint64 items = sums.value("items");
    prepRows.push_back({{"station", stdString(station)},
                        {"items", items},
                        {"avg_minutes", items ? sums.value("minutes_sum") / items : 0}});
  }
  const QString fromText = period.from.toString(Qt::ISODate);
  const QString toText = period.to.toString(Qt::ISODate);
  // Sorted by quantity and not shortened; it is answered under both "top_products" and "products".
  const Json topProducts =
      products.json({QStringLiteral("quantity"), QStringLiteral("revenue")}, "quantity");
  // "revenue" comes from payments and "net_revenue" from the bills' own figures, so the two can
  // differ. With gross 20000, discounts 1000, comps 500, service 2000 and write-offs 300, the net
  // is 20200. Averages are whole numbers, and 0 when no bill closed.
  return {
      {"date", stdString(fromText)},
      {"from", stdString(fromText)},
      {"to", stdString(toText)},
      {"currency", "TRY"},
      {"revenue", revenue},
      {"by_method", methods},
      {"closed_bills", closedBills},
      {"void_bills", voidBills},
      {"average_bill", closedBills ? revenue / closedBills : 0},
      {"open_bills", openBills},
      {"open_bills_total", openTotal},
      {"cancelled_items", cancelledItems},
      {"cancelled_amount", cancelledAmount},
      {"top_products", topProducts},
      {"products", topProducts},
      {"waiters", waiters.json({QStringLiteral("items"), QStringLiteral("revenue")}, "revenue")},
      {"receivables_open", receivablesOpen},
      {"collected_total", collected},
      {"gross_sales", gross},
      {"discounts", discounts},
      {"comps", comps},
      {"writeoffs", writeoffs},
      {"service_charges", serviceCharges},
      {"net_revenue", gross - discounts - comps + serviceCharges - writeoffs},
      {"tips", tips},
      {"adjustments_by_reason", reasons.json({QStringLiteral("count"), QStringLiteral("amount")})},
      {"adjustments_by_staff", staff.json({QStringLiteral("discounts"), QStringLiteral("comps"),
                                           QStringLiteral("writeoffs"), QStringLiteral("tips")})},
      {"compare", nullptr},
      {"guests", 0},
      {"per_guest", 0},
      {"avg_table_minutes", closedBills ? tableMinutes / closedBills : 0},
      {"by_hour", hours.json({QStringLiteral("revenue"), QStringLiteral("bills")})},
      {"by_category",
       categories.json({QStringLiteral("quantity"), QStringLiteral("revenue")}, "revenue")},
      {"by_area", areas.json({QStringLiteral("bills"), QStringLiteral("revenue")})},
      {"prep", prepRows},
      {"cancel_reasons",
       cancelReasons.json({QStringLiteral("quantity"), QStringLiteral("amount")})},
      {"by_branch", branches.json({QStringLiteral("bills"), QStringLiteral("revenue")})},
      {"days", days.json({QStringLiteral("revenue"), QStringLiteral("closed_bills")})}};
}

std::optional<HttpReply> reportBranches(const Caller &caller, const QUrlQuery &query,
                                        ReportScope scope, QStringList *branchIds) {
  const QString branchId = query.queryItemValue(QStringLiteral("branch_id"));
  if (!branchId.isEmpty()) {
    // A named branch is checked by itself and the scope plays no part.
    if (auto refusal = TableServiceAccess::requireBranch(caller, branchId)) return refusal;
    *branchIds << branchId;
    return std::nullopt;
  }
  // Ids are appended, so the list should come in empty. A refusal can leave it partly filled, and
  // it must not be used then. With ReachedBranches the branches out of reach are skipped, which
  // can leave no ids at all.
  for (const TenantBranch &branch : caller.tenant->branches) {
    if (caller.reaches(branch.id))
      *branchIds << branch.id;
    else if (scope == ReportScope::WholeCompany)
      return HttpReply::error(403, QStringLiteral("branch_forbidden"),
                              QStringLiteral("All branches only for those who work at each."));
  }
  return std::nullopt;
}
