/*
 * Keeps the data of a menu product in one aggregate, which fromJson or the explicit constructor
 * fills and const accessors hand out. recordFields() lists the same members again, and the
 * templates of value_record.h derive equality, hashing and the text form from that list. Two
 * helpers combine raw fields into the price in force and the answer to whether the product can be
 * ordered.
 */
#pragma once

#include "json.h"
#include "value_record.h"

#include <QList>
#include <QString>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

// A product of the menu as sent for one branch.
class Product {
 public:
  struct Fields {
    QString id;
    QString categoryId;
    QString name;
    QString description;
    qint64 price = 0;
    // A default-constructed product is inactive and so cannot be ordered, whereas fromJson passes
    // true as the fallback for "is_active".
    bool isActive = false;
    QList<QString> allergens;
    std::optional<QString> imageUrl;
    // Empty differs from 0: with a price of 500, an empty value makes priceInForce() 500, while 0
    // makes it 0.
    std::optional<qint64> effectivePrice;
    // Carried along as data; priceInForce() does not consult it.
    std::optional<qint64> priceOverride;
    // Of the three states only false blocks ordering: an empty optional compares unequal to false,
    // so it passes the check in canBeOrdered().
    std::optional<bool> isAvailable;
  };

  static constexpr std::string_view recordName = "Product";
  // A member left out here would be ignored by ==, qHash and toString; the order of this list is
  // the order of the printed text.
  static constexpr auto recordFields() {
    return std::tuple{field("id", &Fields::id),
                      field("categoryId", &Fields::categoryId),
                      field("name", &Fields::name),
                      field("description", &Fields::description),
                      field("price", &Fields::price),
                      field("isActive", &Fields::isActive),
                      field("allergens", &Fields::allergens),
                      field("imageUrl", &Fields::imageUrl),
                      field("effectivePrice", &Fields::effectivePrice),
                      field("priceOverride", &Fields::priceOverride),
                      field("isAvailable", &Fields::isAvailable)};
  }

  Product() = default;
  explicit Product(Fields fields) : m_fields(std::move(fields)) {}

  // Fails with ModelReadError when the object does not hold a valid Product.
  static Product fromJson(const Json &json);

  const QString &id() const { return m_fields.id; }
  const QString &categoryId() const { return m_fields.categoryId; }
  const QString &name() const { return m_fields.name; }
  const QString &description() const { return m_fields.description; }
  qint64 price() const { return m_fields.price; }
  bool isActive() const { return m_fields.isActive; }
  const QList<QString> &allergens() const { return m_fields.allergens; }
  const std::optional<QString> &imageUrl() const { return m_fields.imageUrl; }
  const std::optional<qint64> &effectivePrice() const { return m_fields.effectivePrice; }
  const std::optional<qint64> &priceOverride() const { return m_fields.priceOverride; }
  const std::optional<bool> &isAvailable() const { return m_fields.isAvailable; }

  // The branch's price when the server sends one, else the list price.
  qint64 priceInForce() const { return m_fields.effectivePrice.value_or(m_fields.price); }
  // Unknown availability counts as available; an inactive product is sold out regardless.
  bool canBeOrdered() const { return m_fields.isActive && m_fields.isAvailable != false; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
