/*
 * Holds each tenant's tables, menu, sessions and receivables in memory and fills them from the
 * tenant's seed entry. reset() drops the old state, reads each entry with fromSeed(), lets
 * closed_history_seed add to the result and stores it under the tenant's id, so the TenantStore
 * must be loaded first. The lookups scan from the front and return pointers into the held records,
 * or null when nothing matches; such a pointer must not be kept across a reset(). Bad seed data
 * throws, and nothing here catches it.
 */
#include "table_service_store.h"

#include "closed_history_seed.h"

#include <algorithm>
#include <stdexcept>

namespace {
// Absent and empty are refused alike, since an empty id or name could not be told from "none"
// later.
QString seedText(const Json &object, const char *key) {
  auto text = jsonString(object, key);
  if (!text || text->isEmpty())
    throw std::runtime_error(std::string("table service seed: missing text \"") + key + '"');
  return *text;
}

// Lenient on purpose of its checks: items that are not texts are skipped, so ["cash", 5, "card"]
// gives two entries, and an absent key gives an empty list.
QStringList texts(const Json &object, const char *key) {
  QStringList list;
  for (const Json &item : object.value(key, Json::array()))
    if (item.is_string()) list << QString::fromStdString(item.get<std::string>());
  return list;
}

// Absent and null give the fallback. A number written with a fraction part is refused even when it
// is whole, so 12 passes and 12.0 throws.
qint64 amount(const Json &object, const char *key, qint64 fallback = 0) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return fallback;
  if (!it->is_number_integer())
    throw std::runtime_error(std::string("table service seed: not a whole number \"") + key + '"');
  return it->get<qint64>();
}
}  // namespace

// Floored at zero: 5000 with collections of 3000 and 2500 gives 0, not -500.
qint64 ReceivableRecord::outstanding() const {
  qint64 collected = 0;
  for (const CollectionRecord &collection : collections) collected += collection.amount;
  return std::max<qint64>(0, amount - collected);
}

// The pointer is to the stored record, so a change made through it changes the tenant's state.
TableRecord *TenantTables::table(const QString &id) {
  auto it = std::find_if(tables.begin(), tables.end(), [&](const auto &t) { return t.id == id; });
  return it == tables.end() ? nullptr : &*it;
}

const ProductRecord *TenantTables::product(const QString &id) const {
  auto it =
      std::find_if(products.begin(), products.end(), [&](const auto &p) { return p.id == id; });
  return it == products.end() ? nullptr : &*it;
}

const CategoryRecord *TenantTables::category(const QString &id) const {
  auto it =
      std::find_if(categories.begin(), categories.end(), [&](const auto &c) { return c.id == id; });
  return it == categories.end() ? nullptr : &*it;
}

// Finds a session whatever its status; openSessionOf() is the one that filters.
TableSession *TenantTables::session(const QString &id) {
  auto it =
      std::find_if(sessions.begin(), sessions.end(), [&](const auto &s) { return s.id == id; });
  return it == sessions.end() ? nullptr : &*it;
}

// Skips the table's earlier sessions by their status. It relies on a table having at most one open
// session: with two, the one nearer the front would be returned.
TableSession *TenantTables::openSessionOf(const QString &tableId) {
  auto it = std::find_if(sessions.begin(), sessions.end(), [&](const auto &s) {
    return s.tableId == tableId && s.status == QLatin1String("open");
  });
  return it == sessions.end() ? nullptr : &*it;
}

// Gives the session and, when asked, the line inside it. "line" may be null, and it is written
// only on a match, so a caller must test the returned session before using it. Cancelled lines are
// found as well.
TableSession *TenantTables::sessionOfLine(const QString &lineId, OrderLine **line) {
  for (TableSession &session : sessions) {
    for (OrderLine &candidate : session.lines) {
      if (candidate.id != lineId) continue;
      if (line) *line = &candidate;
      return &session;
    }
  }
  return nullptr;
}

// Returns the owning session rather than the adjustment, which the caller then has to find in it.
TableSession *TenantTables::sessionOfAdjustment(const QString &adjustmentId) {
  for (TableSession &session : sessions) {
    for (const AdjustmentRecord &adjustment : session.adjustments)
      if (adjustment.id == adjustmentId) return &session;
  }
  return nullptr;
}

ReceivableRecord *TenantTables::receivable(const QString &id) {
  auto it = std::find_if(receivables.begin(), receivables.end(),
                         [&](const auto &r) { return r.id == id; });
  return it == receivables.end() ? nullptr : &*it;
}

// The old state goes first, so a throw from a bad entry leaves only the tenants read before it.
void TableServiceStore::reset() {
  m_data.clear();
  // Taken once before the loop, so the history of each tenant is built from the same instant.
  const QDateTime now = QDateTime::currentDateTime();
  for (const Tenant &tenant : m_tenants.tenants()) {
    TenantTables data = fromSeed(tenant.seed);
    // Runs after fromSeed() because it works on the filled tables and products; without the key it
    // receives null.
    closed_history_seed::add(tenant.seed.value("closed_history", Json()), data, now);
    m_data.insert(tenant.id, std::move(data));
  }
}

// An absent section is read as an empty object, so each rule takes its own default: the switches
// are on, the service charge and both write-off amounts are 0, and the manager's discount maximum
// is 100.
BusinessRules TableServiceStore::rulesFrom(const Json &settings) {
  BusinessRules rules;
  const Json payments = settings.value("payments", Json::object());
  rules.enabledMethods = texts(payments, "enabled_methods");
  rules.splitEnabled = payments.value("split_enabled", true);
  rules.managerDelegation = texts(settings.value("delegation", Json::object()), "manager");
  const Json bills = settings.value("bills", Json::object());
  rules.bills.discountsEnabled = bills.value("discounts_enabled", true);
  rules.bills.compsEnabled = bills.value("comps_enabled", true);
  rules.bills.writeoffsEnabled = bills.value("writeoffs_enabled", true);
  rules.bills.tipsEnabled = bills.value("tips_enabled", true);
  rules.bills.servicePct = int(amount(bills, "service_charge_pct"));
  rules.bills.managerMaxDiscountPct = int(amount(bills, "manager_max_discount_pct", 100));
  rules.bills.maxWriteoff = amount(bills, "max_writeoff");
  rules.bills.autoWriteoffUpTo = amount(bills, "auto_writeoff_up_to");
  rules.bills.reasons = texts(bills, "reasons");
  return rules;
}

// Needs no store and touches none; it builds the state in a local and returns it. Categories must
// be read before products, because each product's category is looked up in what has been read so
// far.
TenantTables TableServiceStore::fromSeed(const Json &entry) {
  TenantTables data;
  // Only the address is taken here; TenantStore::load reads the branch's other fields from the
  // same list.
  for (const Json &branch : entry.value("branches", Json::array()))
    data.branchAddresses.insert(seedText(branch, "id"), jsonText(branch, "address"));
  for (const Json &item : entry.value("tables", Json::array())) {
    TableRecord table;
    table.id = seedText(item, "id");
    table.branchId = seedText(item, "branch_id");
    table.name = seedText(item, "name");
    table.area = jsonText(item, "area");
    table.qrCode = jsonText(item, "qr_code");
    // An absent key leaves the capacity unset, which the wire form sends as null and not as 0.
    if (item.contains("capacity")) table.capacity = int(amount(item, "capacity"));
    table.active = item.value("is_active", true);
    data.tables.push_back(table);
  }
  for (const Json &item : entry.value("categories", Json::array())) {
    CategoryRecord category;
    category.id = seedText(item, "id");
    category.name = seedText(item, "name");
    category.icon = jsonText(item, "icon");
    category.station = jsonString(item, "station").value_or(QStringLiteral("kitchen"));
    // The default is the position in the list, as the size is read before the push: a third
    // category without "sort" gets 2.
    category.sort = int(amount(item, "sort", qint64(data.categories.size())));
    category.active = item.value("is_active", true);
    category.translations = item.value("translations", Json::object());
    data.categories.push_back(category);
  }
  for (const Json &item : entry.value("products", Json::array())) {
    ProductRecord product;
    product.id = seedText(item, "id");
    product.categoryId = seedText(item, "category_id");
    // Stops a product that points to no category at load time, naming the product's id.
    if (!data.category(product.categoryId))
      throw std::runtime_error("table service seed: unknown category of " +
                               product.id.toStdString());
    product.name = seedText(item, "name");
    product.description = jsonText(item, "description");
    product.price = amount(item, "price");
    product.active = item.value("is_active", true);
    product.allergens = texts(item, "allergens");
    // Left empty when the seed names none. Filling in the category's station here would stop the
    // product from following later changes to it.
    product.station = jsonText(item, "station");
    product.translations = item.value("translations", Json::object());
    // Kept in a local because items() only refers to the object and would outlive a temporary. The
    // keys are branch ids; a branch not listed sells on the default terms.
    const Json offers = item.value("branches", Json::object());
    for (const auto &[branchId, offer] : offers.items()) {
      BranchOffer terms;
      if (offer.contains("price_override")) terms.priceOverride = amount(offer, "price_override");
      terms.available = offer.value("is_available", true);
      product.offers.insert(QString::fromStdString(branchId), terms);
    }
    data.products.push_back(product);
  }
  data.rules = rulesFrom(entry.value("business_settings", Json::object()));
  return data;
}
