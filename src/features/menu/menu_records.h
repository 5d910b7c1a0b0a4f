#pragma once

#include "features/menu/item_translation.h"
#include "features/menu/prep_station.h"
#include "models/category.h"
#include "models/product.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <optional>

// A product as the administration reads it: with every translation.
struct MenuProduct {
  Product product;
  ItemTranslations translations;

  static MenuProduct fromJson(const Json &json);
};

// A category as the administration reads it: with its station and translations (descriptions
// too, though only names are edited).
struct MenuCategory {
  Category category;
  PrepStation station = PrepStation::kitchen;
  ItemTranslations translations;

  static MenuCategory fromJson(const Json &json);
};

// Records by id, in the order of the server's lists; a later record of an id replaces the
// earlier one in its place.
template <class Record>
class RecordsById {
 public:
  void insert(const QString &id, Record record) {
    if (!m_records.contains(id)) m_order << id;
    m_records.insert(id, std::move(record));
  }
  const Record *find(const QString &id) const {
    const auto it = m_records.constFind(id);
    return it == m_records.cend() ? nullptr : &it.value();
  }
  const QStringList &ids() const { return m_order; }
  qsizetype size() const { return m_order.size(); }

 private:
  QHash<QString, Record> m_records;
  QStringList m_order;
};

// The administration's record of the whole menu.
struct MenuAdminData {
  RecordsById<MenuCategory> categoriesById;
  RecordsById<MenuProduct> productsById;

  static MenuAdminData of(const QList<MenuCategory> &categories,
                          const QList<MenuProduct> &products);
};
