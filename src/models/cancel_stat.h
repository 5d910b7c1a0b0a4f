#pragma once

#include "json.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// The cancellations of one reason in a report.
class CancelStat {
 public:
  struct Fields {
    QString reason;
    qint64 quantity = 0;
    qint64 amount = 0;
  };

  static constexpr std::string_view recordName = "CancelStat";
  static constexpr auto recordFields() {
    return std::tuple{field("reason", &Fields::reason), field("quantity", &Fields::quantity),
                      field("amount", &Fields::amount)};
  }

  CancelStat() = default;
  explicit CancelStat(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid CancelStat.
  static CancelStat fromJson(const Json &json);

  const QString &reason() const { return m_fields.reason; }
  qint64 quantity() const { return m_fields.quantity; }
  qint64 amount() const { return m_fields.amount; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
