/*
 * Builds a whole daily report from one JSON object, combining single figures, amounts by payment
 * method and lists of nested records. Most figures fall back to 0, so a report that lacks them can
 * still be read. Two helpers handle the values that need more than one lookup: the date and the
 * method amounts.
 */
#include "daily_report.h"

#include "json_reader.h"

namespace {

// Amounts by method in the order items() gives them. Null counts as 0 and keeps its method:
// {"cash": 1200, "card": null} gives cash 1200 and card 0.
OrderedMap<qint64> readByMethod(const JsonReader &read) {
  OrderedMap<qint64> amounts;
  const Json *byMethod = read.object("by_method");
  if (!byMethod) return amounts;
  for (const auto &[method, amount] : byMethod->items()) {
    qint64 value = 0;
    if (!amount.is_null()) {
      const std::optional<qint64> number = JsonReader::toInteger(amount);
      // Must precede the dereference below, since number is empty when the value cannot be read as
      // an integer.
      if (!number) read.fail("by_method", "must hold numbers");
      value = *number;
    }
    amounts.insert(QString::fromStdString(method), value);
  }
  return amounts;
}

// "from" stands in only when "date" is absent or null.
QString readDate(const JsonReader &read) {
  if (std::optional<QString> date = read.optionalText("date")) return *date;
  return read.text("from", QString());
}

}  // namespace

DailyReport DailyReport::fromJson(const Json &json) {
  const JsonReader read(json, "DailyReport");
  // May be null; the comparison is then left out, as it also is when its days are incomplete.
  const Json *compare = read.find("compare");
  // Filled by position, so keep the order of the struct. Adjustments gets the whole report object,
  // not a nested one. When "products" is not found, "top_products" is read a second time to fill
  // that list.
  return DailyReport(Fields{
      readDate(read),
      read.text("currency", QStringLiteral("TRY")),
      read.integer("revenue", 0),
      readByMethod(read),
      read.integer("closed_bills", 0),
      read.integer("void_bills", 0),
      read.integer("average_bill", 0),
      read.integer("open_bills", 0),
      read.integer("open_bills_total", 0),
      read.integer("cancelled_items", 0),
      read.integer("cancelled_amount", 0),
      read.recordList<TopProduct>("top_products"),
      read.recordList<WaiterStat>("waiters"),
      read.integer("receivables_open", 0),
      read.integer("collected_total", 0),
      Adjustments::fromJson(json),
      compare ? ComparePoint::fromJsonIfComplete(*compare) : std::nullopt,
      read.recordList<TopProduct>(read.find("products") ? "products" : "top_products"),
      read.integer("guests", 0),
      read.integer("per_guest", 0),
      read.integer("avg_table_minutes", 0),
      read.recordList<HourStat>("by_hour"),
      read.recordList<CategoryStat>("by_category"),
      read.recordList<AreaStat>("by_area"),
      read.recordList<PrepStat>("prep"),
      read.recordList<CancelStat>("cancel_reasons"),
      read.recordList<BranchStat>("by_branch"),
  });
}
