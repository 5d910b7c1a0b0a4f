#pragma once

#include "bill.h"
#include "json.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// The answer to sending an order: the order's id, the server's replay mark and the bill.
class PlacedOrder {
 public:
  struct Fields {
    QString orderId;
    bool replayed = false;
    Bill bill;
  };

  static constexpr std::string_view recordName = "PlacedOrder";
  static constexpr auto recordFields() {
    return std::tuple{field("orderId", &Fields::orderId), field("replayed", &Fields::replayed),
                      field("bill", &Fields::bill)};
  }

  PlacedOrder() = default;
  explicit PlacedOrder(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid PlacedOrder.
  static PlacedOrder fromJson(const Json &json);

  const QString &orderId() const { return m_fields.orderId; }
  bool replayed() const { return m_fields.replayed; }
  const Bill &bill() const { return m_fields.bill; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
