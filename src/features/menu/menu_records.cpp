/*
 * Reads the menu's records from JSON: the plain Product or Category first, then the extra fields
 * beside it in the same object. MenuAdminData::of gathers both lists into maps keyed by id.
 */
#include "features/menu/menu_records.h"

namespace {

// The pointer leads into json and is valid only as long as that object; a missing key gives
// nullptr, which parseItemTranslations reads as no translations.
const Json *menuRecordValue(const Json &json, const char *key) {
  const auto found = json.find(key);
  return found == json.end() ? nullptr : &*found;
}

}  // namespace

MenuProduct MenuProduct::fromJson(const Json &json) {
  Product product = Product::fromJson(json);
  return {std::move(product), parseItemTranslations(menuRecordValue(json, "translations"))};
}

MenuCategory MenuCategory::fromJson(const Json &json) {
  Category category = Category::fromJson(json);
  return {std::move(category), parsePrepStation(menuRecordValue(json, "station")),
          parseItemTranslations(menuRecordValue(json, "translations"))};
}

MenuAdminData MenuAdminData::of(const QList<MenuCategory> &categories,
                                const QList<MenuProduct> &products) {
  MenuAdminData data;
  for (const MenuCategory &category : categories)
    data.categoriesById.insert(category.category.id(), category);
  for (const MenuProduct &product : products)
    data.productsById.insert(product.product.id(), product);
  return data;
}
