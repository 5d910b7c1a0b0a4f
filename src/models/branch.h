#pragma once

#include "json.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// A branch of the company, as lists and pickers show it.
class Branch {
 public:
  struct Fields {
    QString id;
    QString slug;
    QString name;
    std::optional<QString> address;
  };

  static constexpr std::string_view recordName = "Branch";
  static constexpr auto recordFields() {
    return std::tuple{field("id", &Fields::id), field("slug", &Fields::slug),
                      field("name", &Fields::name), field("address", &Fields::address)};
  }

  Branch() = default;
  explicit Branch(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid Branch.
  static Branch fromJson(const Json &json);

  const QString &id() const { return m_fields.id; }
  const QString &slug() const { return m_fields.slug; }
  const QString &name() const { return m_fields.name; }
  const std::optional<QString> &address() const { return m_fields.address; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
