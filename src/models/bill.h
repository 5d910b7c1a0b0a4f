/*
 * Holds a bill as one Fields aggregate that is filled in a single step and then only read.
 * fromJson gathers the values, the explicit constructor moves them in, and the getters hand them
 * out without computing anything. The record name and field list describe the same members at
 * compile time for code that handles records generically. Amounts are whole numbers, and nothing
 * here checks that they add up.
 */
#pragma once

#include "adjustment.h"
#include "bill_item.h"
#include "bill_status.h"
#include "date_time.h"
#include "json.h"
#include "payment.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// The bill of a table (its session) with its lines, payments and adjustments.
class Bill {
 public:
  // Member order matters: fromJson initialises this aggregate by position, so a member added or
  // moved here must be added or moved there too.
  struct Fields {
    QString id;
    QString branchId;
    QString tableId;
    QString tableName;
    // A default-made bill is open, the same status that parseBillStatus gives for unknown text.
    BillStatus status = BillStatus::open;
    qint64 total = 0;
    DateTime openedAt;
    QList<BillItem> items;
    QList<Payment> payments;
    // No value is kept apart from 0: fromJson passes no fallback here, so callers must test before
    // they dereference. The same holds for subtotal.
    std::optional<qint64> guestCount;
    std::optional<qint64> subtotal;
    qint64 compTotal = 0;
    qint64 discountTotal = 0;
    qint64 serviceCharge = 0;
    // Comes from the wire key service_charge_pct, while the amount above comes from
    // service_charge.
    qint64 servicePct = 0;
    bool serviceWaived = false;
    qint64 writeoff = 0;
    qint64 tip = 0;
    QList<Adjustment> adjustments;
  };

  static constexpr std::string_view recordName = "Bill";
  // Pairs each member with its C++ name, not its wire key: servicePct is listed here but read from
  // service_charge_pct. A member left out of this tuple is unknown to whatever walks it.
  static constexpr auto recordFields() {
    return std::tuple{field("id", &Fields::id),
                      field("branchId", &Fields::branchId),
                      field("tableId", &Fields::tableId),
                      field("tableName", &Fields::tableName),
                      field("status", &Fields::status),
                      field("total", &Fields::total),
                      field("openedAt", &Fields::openedAt),
                      field("items", &Fields::items),
                      field("payments", &Fields::payments),
                      field("guestCount", &Fields::guestCount),
                      field("subtotal", &Fields::subtotal),
                      field("compTotal", &Fields::compTotal),
                      field("discountTotal", &Fields::discountTotal),
                      field("serviceCharge", &Fields::serviceCharge),
                      field("servicePct", &Fields::servicePct),
                      field("serviceWaived", &Fields::serviceWaived),
                      field("writeoff", &Fields::writeoff),
                      field("tip", &Fields::tip),
                      field("adjustments", &Fields::adjustments)};
  }

  Bill() = default;
  // Takes the fields by value and moves them, so a temporary hands over its strings and lists
  // without a deep copy. No value is checked.
  explicit Bill(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid Bill.
  static Bill fromJson(const Json &json);

  // Getters for strings, lists and optionals return references into this bill, so they must not
  // outlive it or be kept across an assignment to it.
  const QString &id() const { return m_fields.id; }
  const QString &branchId() const { return m_fields.branchId; }
  const QString &tableId() const { return m_fields.tableId; }
  const QString &tableName() const { return m_fields.tableName; }
  BillStatus status() const { return m_fields.status; }
  qint64 total() const { return m_fields.total; }
  const DateTime &openedAt() const { return m_fields.openedAt; }
  const QList<BillItem> &items() const { return m_fields.items; }
  const QList<Payment> &payments() const { return m_fields.payments; }
  const std::optional<qint64> &guestCount() const { return m_fields.guestCount; }
  const std::optional<qint64> &subtotal() const { return m_fields.subtotal; }
  qint64 compTotal() const { return m_fields.compTotal; }
  qint64 discountTotal() const { return m_fields.discountTotal; }
  qint64 serviceCharge() const { return m_fields.serviceCharge; }
  qint64 servicePct() const { return m_fields.servicePct; }
  bool serviceWaived() const { return m_fields.serviceWaived; }
  qint64 writeoff() const { return m_fields.writeoff; }
  qint64 tip() const { return m_fields.tip; }
  const QList<Adjustment> &adjustments() const { return m_fields.adjustments; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
