/*
 * Holds the finished figures of a report as one plain struct behind a read-only class. Values
 * enter together, through the Fields constructor or fromJson, and leave through const accessors or
 * data(). Nothing is calculated or cross-checked here: averageBill, for one, is stored beside
 * revenue and closedBills rather than derived from them. recordFields lists the same members by
 * name, so generic code can walk a report without knowing its accessors.
 */
#pragma once

#include "adjustments.h"
#include "area_stat.h"
#include "branch_stat.h"
#include "cancel_stat.h"
#include "category_stat.h"
#include "compare_point.h"
#include "date_time.h"
#include "hour_stat.h"
#include "json.h"
#include "ordered_map.h"
#include "prep_stat.h"
#include "report_date.h"
#include "top_product.h"
#include "value_record.h"
#include "waiter_stat.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// The figures of one business day or of a date range.
class DailyReport {
 public:
  // An aggregate, so a braced list fills it by position. Moving a member shifts what such a list
  // assigns, and neighbours of type qint64 would swap without a compile error.
  struct Fields {
    // Kept as text, not as a DateTime; nothing in this class parses or checks it.
    QString date;
    QString currency;
    qint64 revenue = 0;
    // Entries keep the order in which they were inserted, but two reports' maps compare equal
    // whatever that order is.
    OrderedMap<qint64> byMethod;
    qint64 closedBills = 0;
    qint64 voidBills = 0;
    qint64 averageBill = 0;
    qint64 openBills = 0;
    qint64 openBillsTotal = 0;
    qint64 cancelledItems = 0;
    qint64 cancelledAmount = 0;
    QList<TopProduct> topProducts;
    QList<WaiterStat> waiters;
    qint64 receivablesOpen = 0;
    qint64 collectedTotal = 0;
    Adjustments adjustments;
    // None means there is no comparison at all, which stays distinct from a comparison whose
    // figures are zero.
    std::optional<ComparePoint> compare;
    // Has the same element type as topProducts, so the compiler cannot catch one list being used
    // for the other.
    QList<TopProduct> products;
    qint64 guests = 0;
    qint64 perGuest = 0;
    qint64 avgTableMinutes = 0;
    QList<HourStat> byHour;
    QList<CategoryStat> byCategory;
    QList<AreaStat> byArea;
    QList<PrepStat> prep;
    QList<CancelStat> cancelReasons;
    QList<BranchStat> byBranch;
  };

  static constexpr std::string_view recordName = "DailyReport";
  // Pairs each of the 27 members with its name through a member pointer, so no instance is needed.
  // A member added to Fields must be added here too, or code that walks this tuple will not see
  // it.
  static constexpr auto recordFields() {
    return std::tuple{field("date", &Fields::date),
                      field("currency", &Fields::currency),
                      field("revenue", &Fields::revenue),
                      field("byMethod", &Fields::byMethod),
                      field("closedBills", &Fields::closedBills),
                      field("voidBills", &Fields::voidBills),
                      field("averageBill", &Fields::averageBill),
                      field("openBills", &Fields::openBills),
                      field("openBillsTotal", &Fields::openBillsTotal),
                      field("cancelledItems", &Fields::cancelledItems),
                      field("cancelledAmount", &Fields::cancelledAmount),
                      field("topProducts", &Fields::topProducts),
                      field("waiters", &Fields::waiters),
                      field("receivablesOpen", &Fields::receivablesOpen),
                      field("collectedTotal", &Fields::collectedTotal),
                      field("adjustments", &Fields::adjustments),
                      field("compare", &Fields::compare),
                      field("products", &Fields::products),
                      field("guests", &Fields::guests),
                      field("perGuest", &Fields::perGuest),
                      field("avgTableMinutes", &Fields::avgTableMinutes),
                      field("byHour", &Fields::byHour),
                      field("byCategory", &Fields::byCategory),
                      field("byArea", &Fields::byArea),
                      field("prep", &Fields::prep),
                      field("cancelReasons", &Fields::cancelReasons),
                      field("byBranch", &Fields::byBranch)};
  }

  // Gives an empty report: numbers are zero, texts and lists are empty and compare is none.
  DailyReport() = default;
  // Takes the struct by value and moves it in, so a caller that passes a temporary or uses
  // std::move avoids copying the lists.
  explicit DailyReport(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid DailyReport.
  static DailyReport fromJson(const Json &json);

  // Accessors of texts, lists and records return references into this report, so they must not
  // outlive it; the plain numbers are returned as copies.
  const QString &date() const { return m_fields.date; }
  const QString &currency() const { return m_fields.currency; }
  qint64 revenue() const { return m_fields.revenue; }
  const OrderedMap<qint64> &byMethod() const { return m_fields.byMethod; }
  qint64 closedBills() const { return m_fields.closedBills; }
  qint64 voidBills() const { return m_fields.voidBills; }
  qint64 averageBill() const { return m_fields.averageBill; }
  qint64 openBills() const { return m_fields.openBills; }
  qint64 openBillsTotal() const { return m_fields.openBillsTotal; }
  qint64 cancelledItems() const { return m_fields.cancelledItems; }
  qint64 cancelledAmount() const { return m_fields.cancelledAmount; }
  const QList<TopProduct> &topProducts() const { return m_fields.topProducts; }
  const QList<WaiterStat> &waiters() const { return m_fields.waiters; }
  qint64 receivablesOpen() const { return m_fields.receivablesOpen; }
  qint64 collectedTotal() const { return m_fields.collectedTotal; }
  const Adjustments &adjustments() const { return m_fields.adjustments; }
  // Test for a value before dereferencing, as the comparison may be none.
  const std::optional<ComparePoint> &compare() const { return m_fields.compare; }
  const QList<TopProduct> &products() const { return m_fields.products; }
  qint64 guests() const { return m_fields.guests; }
  qint64 perGuest() const { return m_fields.perGuest; }
  qint64 avgTableMinutes() const { return m_fields.avgTableMinutes; }
  const QList<HourStat> &byHour() const { return m_fields.byHour; }
  const QList<CategoryStat> &byCategory() const { return m_fields.byCategory; }
  const QList<AreaStat> &byArea() const { return m_fields.byArea; }
  const QList<PrepStat> &prep() const { return m_fields.prep; }
  const QList<CancelStat> &cancelReasons() const { return m_fields.cancelReasons; }
  const QList<BranchStat> &byBranch() const { return m_fields.byBranch; }

  // The whole struct for generic code. To change a figure, copy it, edit the copy and build a new
  // report from that.
  const Fields &data() const { return m_fields; }

 private:
  // No method changes single members; only assigning a whole report replaces them.
  Fields m_fields;
};
