/*
 * Builds the paths and JSON bodies of the menu's admin requests, sends them through ApiClient and
 * reads the answers into records. A method chains small tasks: the request, then a reader such as
 * productOf, or discard where the answer is not used, with runGuarded outermost to give a Result.
 * The ApiClient is held by reference, so it must outlive the repository and its running calls.
 */
#include "features/menu/menu_admin_repository.h"

#include "core/api/api_client.h"
#include "core/api/run_guarded.h"
#include "core/api/url_encoding.h"
#include "core/state/state_scope.h"
#include "features/branches/item_list.h"
#include "features/menu/image_upload.h"

MenuAdminRepository::MenuAdminRepository(StateScope &scope)
    : MenuAdminRepository(scope.read<ApiClient>()) {}

namespace {

Json menuTexts(const QStringList &texts) {
  // Starts as an array, so no texts give [] and not null: reordering an empty list sends
  // {"ids":[]}.
  Json list = Json::array();
  for (const QString &text : texts) list.push_back(text.toStdString());
  return list;
}

Json menuIdsBody(const QStringList &ids) {
  return Json{{"ids", menuTexts(ids)}};
}

// Clearing says so: a null override would read as "no change".
Json branchPriceBody(std::optional<qint64> priceOverride) {
  // The test is for presence, not for the amount: an override of 0 sends {"price_override":0}, and
  // only a missing one sends {"clear_price":true}.
  return priceOverride ? Json{{"price_override", *priceOverride}} : Json{{"clear_price", true}};
}

Json availabilityBody(bool available) {
  return Json{{"is_available", available}};
}

// No id gives the collection's path, for listing and creating; id "7" gives "/products/7", for
// patching, deleting and the image.
QString productPath(const std::optional<QString> &id) {
  return id ? QStringLiteral("/products/") + pathSegment(*id) : QStringLiteral("/products");
}

QString categoryPath(const std::optional<QString> &id) {
  return id ? QStringLiteral("/categories/") + pathSegment(*id) : QStringLiteral("/categories");
}

QString branchProductPath(const QString &branchId, const QString &productId) {
  // Both segments go into one arg call, which fills the markers in a single pass; with chained
  // calls a "%2" inside the branch's segment would be taken for the product's place.
  return QStringLiteral("/branches/%1/products/%2")
      .arg(pathSegment(branchId), pathSegment(productId));
}

QString productOrderPath(const QString &categoryId) {
  return QStringLiteral("/categories/%1/products/order").arg(pathSegment(categoryId));
}

// Paths are made outside the coroutines: GCC 12 cannot keep QStringLiteral's arrays in a
// coroutine frame.
QString categoryOrderPath() {
  return QStringLiteral("/categories/order");
}

QCoro::Task<QList<MenuCategory>> fetchMenuCategories(ApiClient &api) {
  co_return readItems<MenuCategory>(
      co_await api.get(categoryPath(std::nullopt), {}, AnswerShape::object));
}

QCoro::Task<QList<MenuProduct>> fetchMenuProducts(ApiClient &api) {
  co_return readItems<MenuProduct>(
      co_await api.get(productPath(std::nullopt), {}, AnswerShape::object));
}

// A new record is posted, a known one patched.
QCoro::Task<Json> sendRecord(ApiClient &api, QString path, bool isNew, Json body) {
  if (isNew) co_return co_await api.post(std::move(path), std::move(body));
  co_return co_await api.patch(std::move(path), std::move(body));
}

// The record is read inside the task that runGuarded awaits, so a failure of fromJson arises
// there, just like one of the request.
QCoro::Task<Product> productOf(QCoro::Task<Json> call) {
  co_return Product::fromJson(co_await std::move(call));
}

QCoro::Task<Category> categoryOf(QCoro::Task<Json> call) {
  co_return Category::fromJson(co_await std::move(call));
}

// Waits for the call and drops its JSON; a failure still passes through to runGuarded.
QCoro::Task<> discard(QCoro::Task<Json> call) {
  co_await std::move(call);
}

}  // namespace

// Apart from translations, each field is sent even when blank or at its default, also in a patch.
// The caller must therefore fill the whole ProductWrite: a forgotten description goes out as ""
// and a forgotten price as 0.
Json productWriteBody(const ProductWrite &write) {
  Json body = {{"category_id", write.categoryId.toStdString()},
               {"name", write.name.toStdString()},
               {"price", write.price},
               {"description", write.description.toStdString()},
               {"allergens", menuTexts(write.allergens)},
               {"is_active", write.isActive}};
  // Empty translations are not the same as none: they send {}, while none leaves the key out.
  if (write.translations) body["translations"] = translationsBody(*write.translations);
  return body;
}

Json categoryWriteBody(const CategoryWrite &write) {
  Json body = {{"name", write.name.toStdString()}, {"icon", write.icon.toStdString()}};
  // Without a station the key is left out, not sent as null.
  if (write.station) body["station"] = enumValueName(*write.station).toStdString();
  body["is_active"] = write.isActive;
  if (write.translations) body["translations"] = translationsBody(*write.translations);
  return body;
}

QCoro::Task<Result<QList<MenuCategory>>> MenuAdminRepository::listCategories() {
  co_return co_await runGuarded(fetchMenuCategories(m_api));
}

QCoro::Task<Result<QList<MenuProduct>>> MenuAdminRepository::listProducts() {
  co_return co_await runGuarded(fetchMenuProducts(m_api));
}

QCoro::Task<Result<Product>> MenuAdminRepository::saveProduct(ProductWrite write) {
  // The id decides verb and path together: without one it is a POST to "/products", with one a
  // PATCH to that product's path.
  const bool isNew = !write.id;
  co_return co_await runGuarded(
      productOf(sendRecord(m_api, productPath(write.id), isNew, productWriteBody(write))));
}

QCoro::Task<Result<std::monostate>> MenuAdminRepository::deleteProduct(QString id) {
  co_return co_await runGuarded(discard(m_api.del(productPath(id))));
}

QCoro::Task<Result<Category>> MenuAdminRepository::saveCategory(CategoryWrite write) {
  const bool isNew = !write.id;
  co_return co_await runGuarded(
      categoryOf(sendRecord(m_api, categoryPath(write.id), isNew, categoryWriteBody(write))));
}

QCoro::Task<Result<std::monostate>> MenuAdminRepository::deleteCategory(QString id) {
  co_return co_await runGuarded(discard(m_api.del(categoryPath(id))));
}

QCoro::Task<Result<Product>> MenuAdminRepository::setBranchPrice(
    QString branchId, QString productId, std::optional<qint64> priceOverride) {
  // Price and availability go by PUT to the same path, and each body names only its own term.
  co_return co_await runGuarded(
      productOf(m_api.put(branchProductPath(branchId, productId), branchPriceBody(priceOverride))));
}

QCoro::Task<Result<Product>> MenuAdminRepository::setBranchAvailability(QString branchId,
                                                                        QString productId,
                                                                        bool available) {
  co_return co_await runGuarded(
      productOf(m_api.put(branchProductPath(branchId, productId), availabilityBody(available))));
}

QCoro::Task<Result<std::monostate>> MenuAdminRepository::reorderProducts(QString categoryId,
                                                                         QStringList ids) {
  co_return co_await runGuarded(discard(m_api.put(productOrderPath(categoryId), menuIdsBody(ids))));
}

QCoro::Task<Result<std::monostate>> MenuAdminRepository::reorderCategories(QStringList ids) {
  co_return co_await runGuarded(discard(m_api.put(categoryOrderPath(), menuIdsBody(ids))));
}

QCoro::Task<Result<Product>> MenuAdminRepository::setProductImage(
    QString productId, std::optional<PickedPhoto> photo) {
  // A missing photo is passed on as it is; productOf reads the last answer of uploadImage, the
  // updated product.
  co_return co_await runGuarded(
      productOf(uploadImage(m_api, productPath(productId), std::move(photo))));
}

QCoro::Task<Result<Category>> MenuAdminRepository::setCategoryImage(
    QString categoryId, std::optional<PickedPhoto> photo) {
  co_return co_await runGuarded(
      categoryOf(uploadImage(m_api, categoryPath(categoryId), std::move(photo))));
}
