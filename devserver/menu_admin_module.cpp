/*
 * Lets a manager reorder categories and products and set a product's price and availability for
 * one branch. Each handler starts with resolveManager(), which also fills in the caller whose data
 * is edited, then checks the request, and only then writes the new values and sends its events.
 * The two orders are stored differently: a category carries a sort number, while a product's rank
 * is just its place in the one list that all categories share.
 */
#include "menu_admin_module.h"

#include "table_service_json.h"

#include <QSet>

#include <algorithm>

namespace {

// The texts of "ids" when it lists each of `known` exactly once; none otherwise.
std::optional<QStringList> permutationOf(const Json &body, const QStringList &known) {
  // Equal length, only known ids and no repeats together prove a permutation, so no search for
  // missing ids is needed. For a, b, c the list [a, b, b] has the right length but fails at the
  // second b. When nothing is known, an empty list is a valid order.
  const auto ids = body.find("ids");
  if (ids == body.end() || !ids->is_array() || ids->size() != size_t(known.size()))
    return std::nullopt;
  QStringList order;
  QSet<QString> seen;
  const QSet<QString> expected(known.begin(), known.end());
  for (const Json &id : *ids) {
    if (!id.is_string()) return std::nullopt;
    const QString text = QString::fromStdString(id.get<std::string>());
    if (!expected.contains(text) || seen.contains(text)) return std::nullopt;
    seen.insert(text);
    order << text;
  }
  return order;
}

HttpReply invalidOrder() {
  return TableServiceAccess::invalid(
      QStringLiteral("invalid_order"),
      QStringLiteral("The order must list every id of the list exactly once."));
}

}  // namespace

void MenuAdminModule::addRoutes(RouteTable &routes) {
  const auto signedIn = RouteTable::Access::SignedIn;
  routes.add(
      "PUT", QStringLiteral("/categories/order"), signedIn,
      [this](const RouteContext &c) { return reorderCategories(c); },
      BodyShape{{"ids", JsonKind::List}});
  routes.add(
      "PUT", QStringLiteral("/categories/{id}/products/order"), signedIn,
      [this](const RouteContext &c) { return reorderProducts(c); },
      BodyShape{{"ids", JsonKind::List}});
  routes.add(
      "PUT", QStringLiteral("/branches/{branch}/products/{id}"), signedIn,
      [this](const RouteContext &c) { return setBranchOffer(c); },
      BodyShape{{"price_override", JsonKind::Number},
                {"clear_price", JsonKind::Flag},
                {"is_available", JsonKind::Flag}});
}

// No value means the caller may go on; the handlers read *caller only in that case.
std::optional<HttpReply> MenuAdminModule::resolveManager(const RouteContext &context,
                                                         Caller *caller) {
  if (auto refusal = m_access.resolve(context, caller)) return refusal;
  return TableServiceAccess::require(*caller, {QStringLiteral("menu.manage")});
}

// Carries neither a branch nor a payload, so a receiver learns only that the catalog changed. A
// price set for a single branch is announced this way too.
void MenuAdminModule::announceCatalogChange(const Caller &caller) {
  m_access.emitEvent(caller, QStringLiteral("catalog.changed"), std::nullopt, Json::object());
}

HttpReply MenuAdminModule::reorderCategories(const RouteContext &context) {
  Caller caller;
  if (auto refusal = resolveManager(context, &caller)) return *refusal;
  std::vector<CategoryRecord> &categories = caller.data->categories;
  std::stable_sort(categories.begin(), categories.end(),
                   [](const auto &a, const auto &b) { return a.sort < b.sort; });
  QStringList known;
  for (const CategoryRecord &category : categories) known << category.id;
  const std::optional<QStringList> order = permutationOf(context.request.jsonObject(), known);
  if (!order) return invalidOrder();
  // The position becomes the sort number: [c, a, b] gives c 0, a 1 and b 2. All numbers are
  // rewritten, so earlier gaps or ties are gone.
  for (CategoryRecord &category : categories) category.sort = int(order->indexOf(category.id));
  // Brings the stored list in line with the new numbers, for code that reads it in place.
  std::stable_sort(categories.begin(), categories.end(),
                   [](const auto &a, const auto &b) { return a.sort < b.sort; });
  announceCatalogChange(caller);
  return HttpReply::noContent();
}

HttpReply MenuAdminModule::reorderProducts(const RouteContext &context) {
  Caller caller;
  if (auto refusal = resolveManager(context, &caller)) return *refusal;
  const QString categoryId = context.request.params.value(QStringLiteral("id"));
  // Without this check an unknown category with an empty "ids" would pass as a valid order of
  // nothing and be answered with 204.
  if (!caller.data->category(categoryId))
    return TableServiceAccess::notFound(QStringLiteral("category_not_found"),
                                        QStringLiteral("No such category."));
  // The category's products trade places only among the slots they already hold. With p1 and p2 of
  // this category around a foreign q, as [p1, q, p2], the order p2, p1 gives [p2, q, p1].
  std::vector<ProductRecord> &products = caller.data->products;
  QStringList known;
  std::vector<size_t> places;  // where the category's products stand in the whole list
  for (size_t i = 0; i < products.size(); ++i) {
    if (products[i].categoryId != categoryId) continue;
    known << products[i].id;
    places.push_back(i);
  }
  const std::optional<QStringList> order = permutationOf(context.request.jsonObject(), known);
  if (!order) return invalidOrder();
  std::vector<ProductRecord> moved;
  // `known` and `places` run in parallel, so an id's index in one finds its slot in the other. The
  // products are copied out first, since writing straight into the slots would overwrite some that
  // are still to be read.
  for (const QString &id : *order) moved.push_back(products[places[size_t(known.indexOf(id))]]);
  for (size_t i = 0; i < places.size(); ++i) products[places[i]] = std::move(moved[i]);
  announceCatalogChange(caller);
  return HttpReply::noContent();
}

HttpReply MenuAdminModule::setBranchOffer(const RouteContext &context) {
  Caller caller;
  if (auto refusal = resolveManager(context, &caller)) return *refusal;
  const QString branchId = context.request.params.value(QStringLiteral("branch"));
  if (auto refusal = TableServiceAccess::requireBranch(caller, branchId)) return *refusal;
  const QString productId = context.request.params.value(QStringLiteral("id"));
  auto product = std::find_if(caller.data->products.begin(), caller.data->products.end(),
                              [&](const ProductRecord &p) { return p.id == productId; });
  if (product == caller.data->products.end())
    return TableServiceAccess::notFound(QStringLiteral("product_not_found"),
                                        QStringLiteral("No such product."));
  const Json body = context.request.jsonObject();
  // A null price counts as not given; removing an override takes clear_price.
  const bool setsPrice = body.contains("price_override") && !body["price_override"].is_null();
  // Only a literal true clears the price; null, false or a missing member do not.
  const bool clearsPrice = body.value("clear_price", Json(false)) == Json(true);
  const bool setsAvailability = body.contains("is_available") && !body["is_available"].is_null();
  if (setsPrice && clearsPrice)
    return TableServiceAccess::invalid(QStringLiteral("invalid_request"),
                                       QStringLiteral("Set or clear the price, not both."));
  std::optional<qint64> price;
  if (setsPrice) {
    // Checked before the offer is touched, so a refused price leaves no new entry behind.
    price = wholeNumber(body, "price_override");
    if (!price || *price < 0)
      return TableServiceAccess::invalid(QStringLiteral("invalid_price"),
                                         QStringLiteral("A price is a whole number, 0 or more."));
  }
  // Creates the branch's entry when there is none yet, even if the body sets nothing; such a
  // request sends no event and just returns the product.
  BranchOffer &offer = product->offers[branchId];
  if (setsPrice) offer.priceOverride = price;
  if (clearsPrice) offer.priceOverride.reset();
  if (setsAvailability) offer.available = body["is_available"].get<bool>();
  // One request can send both events: the price change names no branch, the availability change
  // names this one.
  if (setsPrice || clearsPrice) announceCatalogChange(caller);
  if (setsAvailability)
    m_access.emitEvent(
        caller, QStringLiteral("product.availability_changed"), branchId,
        {{"product_id", productId.toStdString()}, {"is_available", offer.available}});
  // Built after the changes, so the answer shows the product with the branch's new values.
  return HttpReply::json(
      table_service_json::product(*product, caller.data->category(product->categoryId), branchId));
}
