#pragma once

#include "features/menu/menu_records.h"
#include "features/menu/picked_photo.h"
#include "models/category.h"
#include "models/product.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class AllergenEditor;
class EditorPhoto;
class GlassButton;
class GlassChip;
class GlassTextField;
class KitLabel;
class LabeledSwitchRow;
class MenuScreen;
class ModalSurface;
class PhotoPickerTile;
class QVBoxLayout;
class StateScope;
class Translations;

// The sheet of a new or existing product: picture, texts, price, allergens, English texts,
// category and the active flag. Save sends while the sheet stays open; a refused save keeps
// every entry and shows why above the buttons. Delete closes the sheet and asks first.
class ProductEditorSheet : public QWidget {
  Q_OBJECT
 public:
  ProductEditorSheet(MenuScreen &page, ModalSurface &surface, QString categoryId,
                     std::optional<Product> product, QWidget *parent = nullptr);

  bool canSave() const;
  bool isSaving() const { return m_saving; }
  const QString &categoryId() const { return m_categoryId; }
  bool isActive() const { return m_active; }
  const std::optional<PickedPhoto> &picked() const;
  bool removesPhoto() const;

  PhotoPickerTile *photoTile() const;
  GlassTextField *nameField() const { return m_name; }
  GlassTextField *priceField() const { return m_price; }
  KitLabel *priceRule() const { return m_priceRule; }
  GlassTextField *descriptionField() const { return m_description; }
  AllergenEditor *allergens() const { return m_allergens; }
  GlassTextField *nameEnField() const { return m_nameEn; }
  GlassTextField *descriptionEnField() const { return m_descriptionEn; }
  QList<GlassChip *> categoryChips() const { return m_categoryChips; }
  LabeledSwitchRow *activeRow() const { return m_activeRow; }
  KitLabel *errorLine() const { return m_error; }
  GlassButton *saveButton() const { return m_save; }
  GlassButton *deleteButton() const { return m_delete; }

 private:
  void refresh();
  void selectCategory(const QString &categoryId);
  static QCoro::Task<> save(QPointer<ProductEditorSheet> self);

  StateScope &m_scope;
  const Translations &m_translations;
  QPointer<MenuScreen> m_page;
  QPointer<ModalSurface> m_surface;
  std::optional<Product> m_product;
  std::optional<MenuProduct> m_adminRecord;
  bool m_translationsKnown;
  QString m_categoryId;
  bool m_active;
  bool m_saving = false;
  EditorPhoto *m_photo;
  bool m_priceTouched = false;

  GlassTextField *m_name;
  GlassTextField *m_price;
  KitLabel *m_priceRule;
  GlassTextField *m_description;
  AllergenEditor *m_allergens;
  GlassTextField *m_nameEn;
  GlassTextField *m_descriptionEn;
  QList<GlassChip *> m_categoryChips;
  LabeledSwitchRow *m_activeRow;
  KitLabel *m_error;
  GlassButton *m_save;
  GlassButton *m_delete = nullptr;
};

// Opens the product editor over the menu page; completes once the sheet has closed and its
// save or delete has finished. No product: a new one in `categoryId`.
QCoro::Task<> showProductEditor(QPointer<MenuScreen> page, QString categoryId,
                                std::optional<Product> product);

// Asks, then deletes the product and reports the outcome on the page.
QCoro::Task<> confirmDeleteProduct(QPointer<MenuScreen> page, Product product);
