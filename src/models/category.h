/*
 * Holds a product category as an aggregate that is set once and read through getters. The plain
 * name and the translated names are stored side by side, and choosing between them is left to the
 * caller.
 */
#pragma once

#include "json.h"
#include "ordered_map.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// A group of products with its names by language code.
class Category {
 public:
  // Initialised by position in fromJson, where readTranslations supplies the last member; keep the
  // two orders equal.
  struct Fields {
    QString id;
    QString name;
    QString icon;
    qint64 sort = 0;
    // No value means no image, so test it before use.
    std::optional<QString> imageUrl;
    // False in a default-made category, but fromJson falls back to true when it reads is_active.
    bool isActive = false;
    // Lacks languages whose name was absent, null or empty, so a lookup must allow for no entry.
    OrderedMap<QString> nameTranslations;
  };

  static constexpr std::string_view recordName = "Category";
  // Uses the C++ names, so imageUrl stands for the wire's image_url and nameTranslations for its
  // translations.
  static constexpr auto recordFields() {
    return std::tuple{field("id", &Fields::id),
                      field("name", &Fields::name),
                      field("icon", &Fields::icon),
                      field("sort", &Fields::sort),
                      field("imageUrl", &Fields::imageUrl),
                      field("isActive", &Fields::isActive),
                      field("nameTranslations", &Fields::nameTranslations)};
  }

  Category() = default;
  explicit Category(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid Category.
  static Category fromJson(const Json &json);

  const QString &id() const { return m_fields.id; }
  const QString &name() const { return m_fields.name; }
  const QString &icon() const { return m_fields.icon; }
  qint64 sort() const { return m_fields.sort; }
  const std::optional<QString> &imageUrl() const { return m_fields.imageUrl; }
  bool isActive() const { return m_fields.isActive; }
  const OrderedMap<QString> &nameTranslations() const { return m_fields.nameTranslations; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
