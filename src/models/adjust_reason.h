#pragma once

#include "json.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// The reason the user gives when closing a bill short; only the client composes it.
class AdjustReason {
 public:
  struct Fields {
    QString reason;
    QString note;
  };

  static constexpr std::string_view recordName = "AdjustReason";
  static constexpr auto recordFields() {
    return std::tuple{field("reason", &Fields::reason), field("note", &Fields::note)};
  }

  AdjustReason() = default;
  explicit AdjustReason(Fields fields) : m_fields(std::move(fields)) {}

  const QString &reason() const { return m_fields.reason; }
  const QString &note() const { return m_fields.note; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
