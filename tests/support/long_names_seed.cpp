/*
 * Overlays the names of a JSON seed, kept as a Qt resource, on the records a development server
 * already holds. Records are matched by id within each tenant. The live tables, categories and
 * products are renamed first, and the stored sessions then copy their names from them. The
 * resource is read and parsed again on each call, so no state is kept here.
 */
#include "long_names_seed.h"

#include "dev_server.h"
#include "table_service_store.h"

#include <QFile>

#include <nlohmann/json.hpp>

namespace screen_check {
namespace {

nlohmann::ordered_json longNamesSeed() {
  QFile file(longNamesSeedPath());
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray text = file.readAll();
  // With exceptions off, malformed text gives a discarded value instead of throwing. It becomes
  // null below, on which contains() is false, so both callers stop early.
  auto seed = nlohmann::ordered_json::parse(text.constBegin(), text.constEnd(), nullptr, false);
  return seed.is_discarded() ? nlohmann::ordered_json() : seed;
}

template <class Records>
void rename(Records &records, const nlohmann::ordered_json &items) {
  for (const auto &item : items) {
    const QString id = QString::fromStdString(item.value("id", std::string()));
    // The scan goes on after a match, so records sharing an id are all renamed. An item without a
    // "name" empties the record's name.
    for (auto &record : records)
      if (record.id == id) record.name = QString::fromStdString(item.value("name", std::string()));
  }
}

// Bills kept before the renaming (the server's archive) read the new names too, as bills
// written after it would.
void renameBills(TenantTables &tables) {
  QHash<QString, QString> tableNames, productNames, productCategories, categoryNames;
  for (const auto &table : tables.tables) tableNames.insert(table.id, table.name);
  for (const auto &category : tables.categories) categoryNames.insert(category.id, category.name);
  for (const auto &product : tables.products) {
    productNames.insert(product.id, product.name);
    productCategories.insert(product.id, product.categoryId);
  }
  for (auto &session : tables.sessions) {
    // The stored name is the fallback, so a bill for a table that no longer exists keeps the name
    // it had.
    session.tableName = tableNames.value(session.tableId, session.tableName);
    for (auto &line : session.lines) {
      line.productName = productNames.value(line.productId, line.productName);
      // Two steps: a line with product p1, whose categoryId is c1, takes the name of c1. If either
      // step finds nothing, the line keeps its own category name.
      line.categoryName =
          categoryNames.value(productCategories.value(line.productId), line.categoryName);
    }
  }
}

}  // namespace

QString longNamesSeedPath() {
  return QStringLiteral(":/devserver/seed/long-names.json");
}

void applyLongNames(DevServer &server) {
  const nlohmann::ordered_json seed = longNamesSeed();
  // operator[] on a const JSON object requires the key to exist, so this check must come first.
  if (!seed.contains("tenants")) return;
  for (const auto &tenant : seed["tenants"]) {
    TenantTables &tables =
        server.tables().of(QString::fromStdString(tenant.value("id", std::string())));
    rename(tables.tables, tenant.value("tables", nlohmann::ordered_json::array()));
    rename(tables.categories, tenant.value("categories", nlohmann::ordered_json::array()));
    rename(tables.products, tenant.value("products", nlohmann::ordered_json::array()));
    // Must follow the three renames, since it reads the new names out of these same tables.
    renameBills(tables);
  }
}

QString longNote() {
  const nlohmann::ordered_json seed = longNamesSeed();
  if (!seed.contains("long_texts")) return {};
  return QString::fromStdString(seed["long_texts"].value("note", std::string()));
}

}  // namespace screen_check
