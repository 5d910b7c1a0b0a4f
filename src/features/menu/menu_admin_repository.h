#pragma once

#include "core/api/result.h"
#include "features/menu/menu_records.h"
#include "features/menu/picked_photo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>
#include <variant>

class ApiClient;
class StateScope;

// What a product save sends; no id creates the product, and translations are sent only when
// given.
struct ProductWrite {
  QStringList allergens;
  QString categoryId;
  QString description;
  std::optional<QString> id;
  bool isActive = true;
  QString name;
  qint64 price = 0;
  std::optional<ItemTranslations> translations;
};

// What a category save sends; no id creates the category, no station leaves it as it is.
struct CategoryWrite {
  QString icon;
  std::optional<QString> id;
  bool isActive = true;
  QString name;
  std::optional<PrepStation> station;
  // None: left as they are (sent only when the record they replace is known).
  std::optional<ItemTranslations> translations;
};

Json productWriteBody(const ProductWrite &write);
Json categoryWriteBody(const CategoryWrite &write);

// The menu administration's requests.
class MenuAdminRepository {
 public:
  explicit MenuAdminRepository(StateScope &scope);
  explicit MenuAdminRepository(ApiClient &api) : m_api(api) {}
  virtual ~MenuAdminRepository() = default;

  virtual QCoro::Task<Result<QList<MenuCategory>>> listCategories();
  // Every product of the company with its translations, without branch terms.
  virtual QCoro::Task<Result<QList<MenuProduct>>> listProducts();
  QCoro::Task<Result<Product>> saveProduct(ProductWrite write);
  QCoro::Task<Result<std::monostate>> deleteProduct(QString id);
  QCoro::Task<Result<Category>> saveCategory(CategoryWrite write);
  QCoro::Task<Result<std::monostate>> deleteCategory(QString id);
  // No override clears the branch's own price.
  QCoro::Task<Result<Product>> setBranchPrice(QString branchId, QString productId,
                                              std::optional<qint64> priceOverride);
  QCoro::Task<Result<Product>> setBranchAvailability(QString branchId, QString productId,
                                                     bool available);
  // The photo through the presigned upload; none removes the picture.
  QCoro::Task<Result<Product>> setProductImage(QString productId, std::optional<PickedPhoto> photo);
  QCoro::Task<Result<Category>> setCategoryImage(QString categoryId,
                                                 std::optional<PickedPhoto> photo);
  virtual QCoro::Task<Result<std::monostate>> reorderProducts(QString categoryId, QStringList ids);
  virtual QCoro::Task<Result<std::monostate>> reorderCategories(QStringList ids);

 private:
  ApiClient &m_api;
};
