#pragma once

#include "customer.h"
#include "json.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// One payment of a bill. The customer is set only on lines the client composes.
class Payment {
 public:
  struct Fields {
    QString method;
    qint64 amount = 0;
    std::optional<Customer> customer;
    std::optional<QString> reversalOf;
  };

  static constexpr std::string_view recordName = "Payment";
  static constexpr auto recordFields() {
    return std::tuple{field("method", &Fields::method), field("amount", &Fields::amount),
                      field("customer", &Fields::customer),
                      field("reversalOf", &Fields::reversalOf)};
  }

  Payment() = default;
  explicit Payment(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid Payment.
  static Payment fromJson(const Json &json);

  const QString &method() const { return m_fields.method; }
  qint64 amount() const { return m_fields.amount; }
  const std::optional<Customer> &customer() const { return m_fields.customer; }
  const std::optional<QString> &reversalOf() const { return m_fields.reversalOf; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
