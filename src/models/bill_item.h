/*
 * Holds one bill line as an aggregate that is set once and read through getters. fromJson derives
 * the cancelled flag from the status text, whereas the preparation status stays as text. The line
 * amount is not stored, only the unit price and the quantity.
 */
#pragma once

#include "date_time.h"
#include "json.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// One ordered line of a bill. prepStatus keeps the wire text; parsePrepStatus reads it.
class BillItem {
 public:
  // Filled by position in fromJson, so both orders must change together. Neighbouring strings such
  // as productId and productName could be swapped without a compile error.
  struct Fields {
    QString id;
    QString productId;
    QString productName;
    qint64 unitPrice = 0;
    qint64 quantity = 0;
    QString note;
    // True only when the wire status is exactly the text "cancelled"; "Cancelled", a number or no
    // status gives false.
    bool cancelled = false;
    QString waiterId;
    DateTime createdAt;
    // Independent of the flag above: a cancelled line may carry no reason, and nothing here
    // enforces a pairing.
    std::optional<QString> cancelReason;
    // fromJson falls back to "served", but a default-made item holds an empty string.
    QString prepStatus;
  };

  static constexpr std::string_view recordName = "BillItem";
  // Lists every member under its C++ name; a new member needs an entry here as well as in Fields.
  static constexpr auto recordFields() {
    return std::tuple{field("id", &Fields::id),
                      field("productId", &Fields::productId),
                      field("productName", &Fields::productName),
                      field("unitPrice", &Fields::unitPrice),
                      field("quantity", &Fields::quantity),
                      field("note", &Fields::note),
                      field("cancelled", &Fields::cancelled),
                      field("waiterId", &Fields::waiterId),
                      field("createdAt", &Fields::createdAt),
                      field("cancelReason", &Fields::cancelReason),
                      field("prepStatus", &Fields::prepStatus)};
  }

  BillItem() = default;
  explicit BillItem(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid BillItem.
  static BillItem fromJson(const Json &json);

  const QString &id() const { return m_fields.id; }
  const QString &productId() const { return m_fields.productId; }
  const QString &productName() const { return m_fields.productName; }
  qint64 unitPrice() const { return m_fields.unitPrice; }
  qint64 quantity() const { return m_fields.quantity; }
  const QString &note() const { return m_fields.note; }
  bool cancelled() const { return m_fields.cancelled; }
  const QString &waiterId() const { return m_fields.waiterId; }
  const DateTime &createdAt() const { return m_fields.createdAt; }
  const std::optional<QString> &cancelReason() const { return m_fields.cancelReason; }
  const QString &prepStatus() const { return m_fields.prepStatus; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
