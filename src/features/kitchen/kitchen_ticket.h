/*
 * Defines a ticket as a value: all its data sits in one Fields struct, which is set at
 * construction and read through const accessors. Changes are made by building another ticket, as
 * withItems does.
 */
#pragma once

#include "features/kitchen/kitchen_item.h"
#include "models/date_time.h"
#include "models/json.h"
#include "models/value_record.h"

#include <QList>
#include <QString>

#include <string_view>
#include <tuple>
#include <utility>

// One order on the kitchen board with its lines.
class KitchenTicket {
 public:
  // The order of these members matters, because fromJson fills them by position.
  struct Fields {
    QString orderId;
    QString tableName;
    QString waiterName;
    QString note;
    DateTime createdAt;
    QList<KitchenItem> items;
  };

  static constexpr std::string_view recordName = "KitchenTicket";
  // Pairs each member of Fields with its name for the record helpers. A member added to Fields
  // needs an entry here too, or it stays outside the record.
  static constexpr auto recordFields() {
    return std::tuple{
        field("orderId", &Fields::orderId),       field("tableName", &Fields::tableName),
        field("waiterName", &Fields::waiterName), field("note", &Fields::note),
        field("createdAt", &Fields::createdAt),   field("items", &Fields::items)};
  }

  KitchenTicket() = default;
  explicit KitchenTicket(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid KitchenTicket.
  static KitchenTicket fromJson(const Json &json);

  const QString &orderId() const { return m_fields.orderId; }
  const QString &tableName() const { return m_fields.tableName; }
  const QString &waiterName() const { return m_fields.waiterName; }
  const QString &note() const { return m_fields.note; }
  const DateTime &createdAt() const { return m_fields.createdAt; }
  // Returns a reference into the ticket, so it must not be kept longer than the ticket itself.
  const QList<KitchenItem> &items() const { return m_fields.items; }

  // A copy holding other lines.
  KitchenTicket withItems(QList<KitchenItem> items) const;

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
