/*
 * Holds one bill adjustment as a value whose fields cannot be changed singly from outside. A new
 * field belongs in Fields, in recordFields() and, at the same position, in fromJson().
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

// A discount, comp or write-off on a bill.
class Adjustment {
 public:
  struct Fields {
    QString id;
    QString kind;
    qint64 amount = 0;
    // No value and an empty string are different states here, so callers must test for presence
    // before reading.
    std::optional<QString> itemId;
    std::optional<QString> valueType;
    qint64 value = 0;
    QString reason;
  };

  static constexpr std::string_view recordName = "Adjustment";
  // Pairs each name with its member, so generic code can walk the fields. The names follow the C++
  // members, not the JSON keys: "itemId" here is read from "item_id".
  static constexpr auto recordFields() {
    return std::tuple{field("id", &Fields::id),
                      field("kind", &Fields::kind),
                      field("amount", &Fields::amount),
                      field("itemId", &Fields::itemId),
                      field("valueType", &Fields::valueType),
                      field("value", &Fields::value),
                      field("reason", &Fields::reason)};
  }

  Adjustment() = default;
  explicit Adjustment(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid Adjustment.
  static Adjustment fromJson(const Json &json);

  const QString &id() const { return m_fields.id; }
  const QString &kind() const { return m_fields.kind; }
  qint64 amount() const { return m_fields.amount; }
  const std::optional<QString> &itemId() const { return m_fields.itemId; }
  const std::optional<QString> &valueType() const { return m_fields.valueType; }
  qint64 value() const { return m_fields.value; }
  const QString &reason() const { return m_fields.reason; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
