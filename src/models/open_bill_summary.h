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

// The bill open at a table, as the floor shows it.
class OpenBillSummary {
 public:
  struct Fields {
    QString id;
    qint64 total = 0;
    qint64 itemCount = 0;
    DateTime openedAt;
  };

  static constexpr std::string_view recordName = "OpenBillSummary";
  static constexpr auto recordFields() {
    return std::tuple{field("id", &Fields::id), field("total", &Fields::total),
                      field("itemCount", &Fields::itemCount), field("openedAt", &Fields::openedAt)};
  }

  OpenBillSummary() = default;
  explicit OpenBillSummary(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid OpenBillSummary.
  static OpenBillSummary fromJson(const Json &json);

  const QString &id() const { return m_fields.id; }
  qint64 total() const { return m_fields.total; }
  qint64 itemCount() const { return m_fields.itemCount; }
  const DateTime &openedAt() const { return m_fields.openedAt; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
