#pragma once

#include "models/date_time.h"
#include "models/json.h"
#include "models/value_record.h"

#include <QString>

#include <optional>
#include <string_view>
#include <tuple>

// A branch as its administration shows it: the list form plus the active flag.
class BranchDetails {
 public:
  struct Fields {
    QString id;
    QString slug;
    QString name;
    std::optional<QString> address;
    bool isActive = true;
    std::optional<DateTime> createdAt;
  };

  static constexpr std::string_view recordName = "BranchDetails";
  static constexpr auto recordFields() {
    return std::tuple{field("id", &Fields::id),
                      field("slug", &Fields::slug),
                      field("name", &Fields::name),
                      field("address", &Fields::address),
                      field("isActive", &Fields::isActive),
                      field("createdAt", &Fields::createdAt)};
  }

  BranchDetails() = default;
  explicit BranchDetails(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid branch; a malformed
  // "created_at" fails it too.
  static BranchDetails fromJson(const Json &json);

  const QString &id() const { return m_fields.id; }
  const QString &slug() const { return m_fields.slug; }
  const QString &name() const { return m_fields.name; }
  const std::optional<QString> &address() const { return m_fields.address; }
  bool isActive() const { return m_fields.isActive; }
  const std::optional<DateTime> &createdAt() const { return m_fields.createdAt; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
