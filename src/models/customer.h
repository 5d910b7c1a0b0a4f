/*
 * Holds a customer's name, phone and note, set once through Fields and then read.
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

// The customer of an on-account payment; only the client composes it.
class Customer {
 public:
  // All three are plain strings, so an omitted one is just empty; with positional initialisation a
  // swapped name and phone would still compile.
  struct Fields {
    QString name;
    QString phone;
    QString note;
  };

  static constexpr std::string_view recordName = "Customer";
  static constexpr auto recordFields() {
    return std::tuple{field("name", &Fields::name), field("phone", &Fields::phone),
                      field("note", &Fields::note)};
  }

  Customer() = default;
  // Accepts empty strings too; any required entry has to be checked before this point.
  explicit Customer(Fields fields) : m_fields(std::move(fields)) {}

  const QString &name() const { return m_fields.name; }
  const QString &phone() const { return m_fields.phone; }
  const QString &note() const { return m_fields.note; }

  const Fields &data() const { return m_fields; }

 private:
  Fields m_fields;
};
