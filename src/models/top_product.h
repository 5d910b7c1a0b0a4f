/*
 * Holds one best-seller entry of a report in a single aggregate, filled by fromJson or the
 * explicit constructor and read through const accessors. Equality, hashing and the text form come
 * from value_record.h, which walks the list in recordFields().
 */
#pragma once

#include "json.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// A product among the best sellers of a report.
class TopProduct {
 public:
  struct Fields {
    QString name;
    qint64 quantity = 0;
    qint64 revenue = 0;
    QString category;
  };

  static constexpr std::string_view recordName = "TopProduct";
  // The order here shapes the text form: TopProduct(name: Tea, quantity: 3, revenue: 900,
  // category: Drinks).
  static constexpr auto recordFields() {
    return std::tuple{field("name", &Fields::name), field("quantity", &Fields::quantity),
                      field("revenue", &Fields::revenue), field("category", &Fields::category)};
  }

  TopProduct() = default;
  explicit TopProduct(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid TopProduct.
  static TopProduct fromJson(const Json &json);

  const QString &name() const { return m_fields.name; }
  qint64 quantity() const { return m_fields.quantity; }
  qint64 revenue() const { return m_fields.revenue; }
  const QString &category() const { return m_fields.category; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
