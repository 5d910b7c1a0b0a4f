#pragma once

#include "json.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// A station's preparation times in a report.
class PrepStat {
 public:
  struct Fields {
    QString station;
    qint64 items = 0;
    qint64 avgMinutes = 0;
  };

  static constexpr std::string_view recordName = "PrepStat";
  static constexpr auto recordFields() {
    return std::tuple{field("station", &Fields::station), field("items", &Fields::items),
                      field("avgMinutes", &Fields::avgMinutes)};
  }

  PrepStat() = default;
  explicit PrepStat(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid PrepStat.
  static PrepStat fromJson(const Json &json);

  const QString &station() const { return m_fields.station; }
  qint64 items() const { return m_fields.items; }
  qint64 avgMinutes() const { return m_fields.avgMinutes; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
