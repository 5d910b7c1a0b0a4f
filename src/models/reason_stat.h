#pragma once

#include "json.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// The adjustments of one kind and reason in a report.
class ReasonStat {
 public:
  struct Fields {
    QString kind;
    QString reason;
    qint64 count = 0;
    qint64 amount = 0;
  };

  static constexpr std::string_view recordName = "ReasonStat";
  static constexpr auto recordFields() {
    return std::tuple{field("kind", &Fields::kind), field("reason", &Fields::reason),
                      field("count", &Fields::count), field("amount", &Fields::amount)};
  }

  ReasonStat() = default;
  explicit ReasonStat(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid ReasonStat.
  static ReasonStat fromJson(const Json &json);

  const QString &kind() const { return m_fields.kind; }
  const QString &reason() const { return m_fields.reason; }
  qint64 count() const { return m_fields.count; }
  qint64 amount() const { return m_fields.amount; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
