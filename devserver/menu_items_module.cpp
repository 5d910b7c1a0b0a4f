/*
 * Checks and applies the creation, change and deletion of products and categories in the caller's
 * tenant tables. A handler first passes resolveManager(); creates and updates then fill a record
 * outside the table through applyProduct() or applyCategory(), and the table is touched only once
 * the whole body has been accepted. The apply helpers serve both cases, with `isNew` deciding
 * whether a needed field may be left out. They return a ready refusal, or nullopt for success,
 * which the handler passes on unchanged. announce() comes after the write, so listeners that read
 * the menu again find the new state.
 */
#include "menu_items_module.h"

#include "table_service_json.h"

#include <algorithm>

namespace {

// Lengths are measured with QString::size(), in UTF-16 units, so an emoji outside the basic plane
// counts as two. The name limit also bounds translated names and each allergen. The refusal
// messages spell these numbers out, so change both together.
constexpr qsizetype kMaxNameLength = 120;
constexpr qsizetype kMaxDescriptionLength = 1000;
constexpr qsizetype kMaxAllergens = 30;

// Built once on first use and shared by POST and PATCH. It gives only the kinds of the fields;
// which of them a new product needs is decided in applyProduct().
const BodyShape &productShape() {
  static const BodyShape shape{{"category_id", JsonKind::Text},   {"name", JsonKind::Text},
                               {"price", JsonKind::Number},       {"description", JsonKind::Text},
                               {"allergens", JsonKind::List},     {"is_active", JsonKind::Flag},
                               {"translations", JsonKind::Object}};
  return shape;
}

const BodyShape &categoryShape() {
  static const BodyShape shape{{"name", JsonKind::Text},
                               {"icon", JsonKind::Text},
                               {"station", JsonKind::Text},
                               {"is_active", JsonKind::Flag},
                               {"translations", JsonKind::Object}};
  return shape;
}

// A null counts as absent, so {"description": null} in a PATCH leaves the description alone, while
// an empty text clears it.
bool present(const Json &body, const char *key) {
  return body.contains(key) && !body[key].is_null();
}

HttpReply invalidName() {
  return TableServiceAccess::invalid(QStringLiteral("invalid_name"),
                                     QStringLiteral("A name has 1 to 120 characters."));
}

// The name of the body, trimmed, when it is one; none when it breaks the rule.
std::optional<QString> nameOf(const Json &body) {
  const QString name = trimmedText(body, "name");
  // The length is taken after trimming: a name of blanks is refused, and 120 characters with
  // blanks around them pass.
  if (name.isEmpty() || name.size() > kMaxNameLength) return std::nullopt;
  return name;
}

// "translations": language → {"name", "description"}, texts only, trimmed; none when the
// shape is wrong.
std::optional<Json> translationsOf(const Json &value) {
  Json out = Json::object();
  for (const auto &[language, entry] : value.items()) {
    // The language is a free key that is not matched against a list of codes; it only has to be 1
    // to 16 bytes long. One bad entry refuses the whole object.
    if (language.empty() || language.size() > 16 || !entry.is_object()) return std::nullopt;
    Json kept = Json::object();
    for (const char *key : {"name", "description"}) {
      if (!present(entry, key)) continue;
      // This test is made before trimmedText() so that a number or list is refused instead of
      // being read as a text.
      if (!entry[key].is_string()) return std::nullopt;
      const QString text = trimmedText(entry, key);
      // The string_view makes this a comparison of the characters; == on two plain char pointers
      // would compare addresses.
      const qsizetype limit =
          std::string_view(key) == "name" ? kMaxNameLength : kMaxDescriptionLength;
      if (text.size() > limit) return std::nullopt;
      // Empty texts are left out, and so is a language with nothing left. {"de": {"name": " Tee ",
      // "description": ""}, "fr": {}} becomes {"de": {"name": "Tee"}}.
      if (!text.isEmpty()) kept[key] = stdString(text);
    }
    if (!kept.empty()) out[language] = kept;
  }
  return out;
}

// One item that is not a text, is blank or is too long refuses the whole list. An empty list is
// valid and removes the product's allergens.
std::optional<QStringList> allergensOf(const Json &value) {
  QStringList allergens;
  for (const Json &item : value) {
    if (!item.is_string()) return std::nullopt;
    const QString text = QString::fromStdString(item.get<std::string>()).trimmed();
    if (text.isEmpty() || text.size() > kMaxNameLength) return std::nullopt;
    // Repeats are dropped regardless of case and the first spelling stays: "Milk", "milk" gives
    // just "Milk".
    if (!allergens.contains(text, Qt::CaseInsensitive)) allergens << text;
  }
  // The limit applies after repeats are dropped, so 31 entries with one repeat are accepted.
  if (allergens.size() > kMaxAllergens) return std::nullopt;
  return allergens;
}

// The comparison is case-sensitive, so "Bar" is refused. "none" is a value of its own and an empty
// text is not accepted in its place.
bool knownStation(const QString &station) {
  return station == QLatin1String("kitchen") || station == QLatin1String("bar") ||
         station == QLatin1String("none");
}

// The name and the translations products and categories both carry.
std::optional<HttpReply> applyName(const Json &body, QString &target, bool isNew) {
  // An update without a name keeps the old one. For a new record the check goes on even when the
  // field is missing, so the name rule decides.
  if (!isNew && !present(body, "name")) return std::nullopt;
  const std::optional<QString> name = nameOf(body);
  if (!name) return invalidName();
  target = *name;
  return std::nullopt;
}

std::optional<HttpReply> applyTranslations(const Json &body, Json &target) {
  if (!present(body, "translations")) return std::nullopt;
  const std::optional<Json> translations = translationsOf(body["translations"]);
  if (!translations)
    return TableServiceAccess::invalid(QStringLiteral("invalid_translations"),
                                       QStringLiteral("Translations are names and descriptions."));
  // The stored translations are replaced, not merged: a record with "de" and "fr" that is sent
  // only "de" loses "fr", and an empty object removes them all.
  target = *translations;
  return std::nullopt;
}

// Applies what the body names to the product; a new product must name everything it needs.
std::optional<HttpReply> applyProduct(const Json &body, const TenantTables &data,
                                      ProductRecord &product, bool isNew) {
  // Fields are written one after another as they pass, so a refusal halfway leaves `product`
  // partly changed. Callers must therefore hand in a record that is not in the table yet.
  if (auto refusal = applyName(body, product.name, isNew)) return refusal;
  if (isNew || present(body, "price")) {
    // Zero is a valid price; a negative one, or a value wholeNumber() gives no result for, is
    // refused.
    const std::optional<qint64> price = wholeNumber(body, "price");
    if (!price || *price < 0)
      return TableServiceAccess::invalid(QStringLiteral("invalid_price"),
                                         QStringLiteral("A price is a whole number, 0 or more."));
    product.price = *price;
  }
  if (isNew || present(body, "category_id")) {
    const QString categoryId = trimmedText(body, "category_id");
    // The category is looked up in the tables of the caller's own tenant, so a product can't point
    // at a category that isn't there. An unknown one counts as invalid input here, not as a
    // missing resource of the path.
    if (!data.category(categoryId))
      return TableServiceAccess::invalid(QStringLiteral("category_not_found"),
                                         QStringLiteral("No such category."));
    product.categoryId = categoryId;
  }
  if (present(body, "description")) {
    const QString description = trimmedText(body, "description");
    if (description.size() > kMaxDescriptionLength)
      return TableServiceAccess::invalid(
          QStringLiteral("invalid_description"),
          QStringLiteral("A description has at most 1000 characters."));
    product.description = description;
  }
  if (present(body, "allergens")) {
    const std::optional<QStringList> allergens = allergensOf(body["allergens"]);
    if (!allergens)
      return TableServiceAccess::invalid(QStringLiteral("invalid_allergens"),
                                         QStringLiteral("Allergens are up to 30 short texts."));
    product.allergens = *allergens;
  }
  // get<bool>() is not guarded here; it depends on the route's shape declaring "is_active" as a
  // Flag. Without the field a new product keeps the record's default.
  if (present(body, "is_active")) product.active = body["is_active"].get<bool>();
  if (auto refusal = applyTranslations(body, product.translations)) return refusal;
  return std::nullopt;
}

// Like applyProduct(), this may leave `category` partly changed when it refuses. Only the name is
// needed for a new category; icon, station and the active flag keep the record's defaults when
// absent.
std::optional<HttpReply> applyCategory(const Json &body, CategoryRecord &category, bool isNew) {
  if (auto refusal = applyName(body, category.name, isNew)) return refusal;
  if (present(body, "icon")) {
    const QString icon = trimmedText(body, "icon");
    // Sixteen UTF-16 units leave room for emoji joined from several code points. An empty text
    // passes and clears the icon.
    if (icon.size() > 16)
      return TableServiceAccess::invalid(QStringLiteral("invalid_icon"),
                                         QStringLiteral("An icon is a short emoji."));
    category.icon = icon;
  }
  if (present(body, "station")) {
    const QString station = trimmedText(body, "station");
    if (!knownStation(station))
      return TableServiceAccess::invalid(QStringLiteral("invalid_station"),
                                         QStringLiteral("The station is kitchen, bar or none."));
    category.station = station;
  }
  if (present(body, "is_active")) category.active = body["is_active"].get<bool>();
  if (auto refusal = applyTranslations(body, category.translations)) return refusal;
  return std::nullopt;
}

HttpReply productNotFound() {
  return TableServiceAccess::notFound(QStringLiteral("product_not_found"),
                                      QStringLiteral("No such product."));
}

HttpReply categoryNotFound() {
  return TableServiceAccess::notFound(QStringLiteral("category_not_found"),
                                      QStringLiteral("No such category."));
}

// The event carries an empty object, so it does not tell which record changed or how.
void announce(TableServiceAccess &access, const Caller &caller) {
  access.emitEvent(caller, QStringLiteral("catalog.changed"), std::nullopt, Json::object());
}

}  // namespace

// The routes ask only for a signed-in user; the handlers check the permission themselves through
// resolveManager(). POST and PATCH share a shape, so the difference between them lies in the
// `isNew` argument.
void MenuItemsModule::addRoutes(RouteTable &routes) {
  const auto signedIn = RouteTable::Access::SignedIn;
  routes.add(
      "POST", QStringLiteral("/products"), signedIn,
      [this](const RouteContext &c) { return createProduct(c); }, productShape());
  routes.add(
      "PATCH", QStringLiteral("/products/{id}"), signedIn,
      [this](const RouteContext &c) { return updateProduct(c); }, productShape());
  routes.add("DELETE", QStringLiteral("/products/{id}"), signedIn,
             [this](const RouteContext &c) { return deleteProduct(c); });
  routes.add(
      "POST", QStringLiteral("/categories"), signedIn,
      [this](const RouteContext &c) { return createCategory(c); }, categoryShape());
  routes.add(
      "PATCH", QStringLiteral("/categories/{id}"), signedIn,
      [this](const RouteContext &c) { return updateCategory(c); }, categoryShape());
  routes.add("DELETE", QStringLiteral("/categories/{id}"), signedIn,
             [this](const RouteContext &c) { return deleteCategory(c); });
}

std::optional<HttpReply> MenuItemsModule::resolveManager(const RouteContext &context,
                                                         Caller *caller) {
  // resolve() must succeed first, since require() reads the caller it fills. nullopt from
  // require() is the go-ahead.
  if (auto refusal = m_access.resolve(context, caller)) return refusal;
  return TableServiceAccess::require(*caller, {QStringLiteral("menu.manage")});
}

HttpReply MenuItemsModule::createProduct(const RouteContext &context) {
  Caller caller;
  if (auto refusal = resolveManager(context, &caller)) return *refusal;
  ProductRecord product;
  if (auto refusal = applyProduct(context.request.jsonObject(), *caller.data, product, true))
    return *refusal;
  // The id is taken only after the body has passed, so a refused request uses none up. It has to
  // be set before push_back(), because the table receives a copy.
  product.id = caller.data->newId("p");
  caller.data->products.push_back(product);
  // The audit entry names the new id and the values as stored, after trimming, not as they were
  // sent.
  m_access.recordAudit(caller, context, QStringLiteral("product.created"), std::nullopt,
                       product.id, std::nullopt,
                       Json{{"name", product.name.toStdString()},
                            {"category_id", product.categoryId.toStdString()},
                            {"price", product.price}});
  announce(m_access, caller);
  return HttpReply::json(
      table_service_json::product(product, caller.data->category(product.categoryId), {}), 201);
}

HttpReply MenuItemsModule::updateProduct(const RouteContext &context) {
  Caller caller;
  if (auto refusal = resolveManager(context, &caller)) return *refusal;
  const QString id = context.request.params.value(QStringLiteral("id"));
  auto &products = caller.data->products;
  auto it = std::find_if(products.begin(), products.end(),
                         [&](const ProductRecord &p) { return p.id == id; });
  if (it == products.end()) return productNotFound();
  // applyProduct() writes while it checks: a body with a good name and a price of -5 would already
  // have renamed the product if it worked on `*it`.
  ProductRecord changed = *it;  // a refused write changes nothing
  if (auto refusal = applyProduct(context.request.jsonObject(), *caller.data, changed, false))
    return *refusal;
  *it = changed;
  announce(m_access, caller);
  return HttpReply::json(
      table_service_json::product(changed, caller.data->category(changed.categoryId), {}));
}

HttpReply MenuItemsModule::deleteProduct(const RouteContext &context) {
  Caller caller;
  if (auto refusal = resolveManager(context, &caller)) return *refusal;
  const QString id = context.request.params.value(QStringLiteral("id"));
  // erase_if() returns how many records it removed, so zero means the id is unknown and no
  // separate lookup is needed.
  if (!std::erase_if(caller.data->products, [&](const ProductRecord &p) { return p.id == id; }))
    return productNotFound();
  announce(m_access, caller);
  return HttpReply::noContent();
}

HttpReply MenuItemsModule::createCategory(const RouteContext &context) {
  Caller caller;
  if (auto refusal = resolveManager(context, &caller)) return *refusal;
  CategoryRecord category;
  if (auto refusal = applyCategory(context.request.jsonObject(), category, true)) return *refusal;
  category.id = caller.data->newId("c");
  // Starting from -1 gives the first category 0. With sort values 0, 1 and 4 the new one gets 5;
  // gaps left by deletions are not filled.
  int last = -1;
  for (const CategoryRecord &other : caller.data->categories) last = std::max(last, other.sort);
  category.sort = last + 1;  // a new category comes last
  caller.data->categories.push_back(category);
  announce(m_access, caller);
  return HttpReply::json(table_service_json::category(category), 201);
}

HttpReply MenuItemsModule::updateCategory(const RouteContext &context) {
  Caller caller;
  if (auto refusal = resolveManager(context, &caller)) return *refusal;
  const QString id = context.request.params.value(QStringLiteral("id"));
  auto &categories = caller.data->categories;
  auto it = std::find_if(categories.begin(), categories.end(),
                         [&](const CategoryRecord &c) { return c.id == id; });
  if (it == categories.end()) return categoryNotFound();
  // Works on a copy for the same reason as updateProduct(): a bad station must not leave a new
  // name behind.
  CategoryRecord changed = *it;
  if (auto refusal = applyCategory(context.request.jsonObject(), changed, false)) return *refusal;
  *it = changed;
  announce(m_access, caller);
  return HttpReply::json(table_service_json::category(changed));
}

HttpReply MenuItemsModule::deleteCategory(const RouteContext &context) {
  Caller caller;
  if (auto refusal = resolveManager(context, &caller)) return *refusal;
  const QString id = context.request.params.value(QStringLiteral("id"));
  // An unknown id is answered with not found before the products are searched. That search looks
  // only at the category id, so inactive products hold the category as well.
  if (!caller.data->category(id)) return categoryNotFound();
  const auto &products = caller.data->products;
  // Products are never left without a category.
  if (std::any_of(products.begin(), products.end(),
                  [&](const ProductRecord &p) { return p.categoryId == id; }))
    return TableServiceAccess::conflict(QStringLiteral("category_not_empty"),
                                        QStringLiteral("Move or delete its products first."));
  // By now the category is known to exist and to be unused, so the number of removed records needs
  // no check.
  std::erase_if(caller.data->categories, [&](const CategoryRecord &c) { return c.id == id; });
  announce(m_access, caller);
  return HttpReply::noContent();
}
