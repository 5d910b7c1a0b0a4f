/*
 * Pairs a product with a quantity and a note as one order line, set once and then read.
 */
#pragma once

#include "models/product.h"
#include "models/value_record.h"

#include <QString>
#include <string_view>
#include <tuple>
#include <utility>

// One product of a table's unsent order, with how many and the waiter's note.
class CartLine {
 public:
  struct Fields {
    // Held by value, so the line keeps its own Product and does not depend on the lifetime of
    // another object.
    Product product;
    // Zero in a default-made line; the constructor enforces no minimum.
    qint64 quantity = 0;
    QString note;
  };

  static constexpr std::string_view recordName = "CartLine";
  static constexpr auto recordFields() {
    return std::tuple{field("product", &Fields::product), field("quantity", &Fields::quantity),
                      field("note", &Fields::note)};
  }

  CartLine() = default;
  explicit CartLine(Fields fields) : m_fields(std::move(fields)) {}

  const Product &product() const { return m_fields.product; }
  qint64 quantity() const { return m_fields.quantity; }
  const QString &note() const { return m_fields.note; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
