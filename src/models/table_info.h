/*
 * Holds a table and a summary of its open bill in one aggregate, filled by fromJson or the
 * explicit constructor and read through const accessors. The list in recordFields() drives
 * equality, hashing and the text form in value_record.h, so a new member has to be added there as
 * well as to Fields.
 */
#pragma once

#include "json.h"
#include "open_bill_summary.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// A table of a branch with the bill open at it, if any.
class TableInfo {
 public:
  struct Fields {
    QString id;
    QString branchId;
    QString name;
    QString area;
    // False only for a default-constructed table; fromJson passes true as the fallback for
    // "is_active".
    bool isActive = false;
    QString qrCode;
    // Empty is a state of its own, unequal to 0 and printed as "null".
    std::optional<qint64> capacity;
    // Being listed in recordFields(), it makes a table that gains or loses its bill compare
    // unequal to its earlier value.
    std::optional<OpenBillSummary> bill;
  };

  static constexpr std::string_view recordName = "TableInfo";
  static constexpr auto recordFields() {
    return std::tuple{field("id", &Fields::id),
                      field("branchId", &Fields::branchId),
                      field("name", &Fields::name),
                      field("area", &Fields::area),
                      field("isActive", &Fields::isActive),
                      field("qrCode", &Fields::qrCode),
                      field("capacity", &Fields::capacity),
                      field("bill", &Fields::bill)};
  }

  TableInfo() = default;
  explicit TableInfo(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid TableInfo.
  static TableInfo fromJson(const Json &json);

  const QString &id() const { return m_fields.id; }
  const QString &branchId() const { return m_fields.branchId; }
  const QString &name() const { return m_fields.name; }
  const QString &area() const { return m_fields.area; }
  bool isActive() const { return m_fields.isActive; }
  const QString &qrCode() const { return m_fields.qrCode; }
  const std::optional<qint64> &capacity() const { return m_fields.capacity; }
  const std::optional<OpenBillSummary> &bill() const { return m_fields.bill; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
