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

// The user's company; deletionDueAt is set while a deletion of it is pending.
class TenantInfo {
 public:
  struct Fields {
    QString id;
    QString slug;
    QString name;
    std::optional<DateTime> deletionDueAt;
  };

  static constexpr std::string_view recordName = "TenantInfo";
  static constexpr auto recordFields() {
    return std::tuple{field("id", &Fields::id), field("slug", &Fields::slug),
                      field("name", &Fields::name), field("deletionDueAt", &Fields::deletionDueAt)};
  }

  TenantInfo() = default;
  explicit TenantInfo(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid TenantInfo.
  static TenantInfo fromJson(const Json &json);

  const QString &id() const { return m_fields.id; }
  const QString &slug() const { return m_fields.slug; }
  const QString &name() const { return m_fields.name; }
  const std::optional<DateTime> &deletionDueAt() const { return m_fields.deletionDueAt; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
