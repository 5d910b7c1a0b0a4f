/*
 * Runs the product form from opening to saving or deletion. showProductEditor() puts a
 * ProductEditorSheet in an adaptive sheet and waits for its closing value; SheetAction::remove
 * leads on to confirmDeleteProduct(), so the question is asked after the sheet has closed. Saving
 * starts inside the sheet: save() gathers the fields, sends the product, then the picture if that
 * changed, and hands over to finishEditorSave(). The page or the sheet may vanish during an await,
 * so the coroutines hold them in QPointers and test the page before going on.
 */
#include "features/menu/product_editor.h"

#include "core/i18n/local_digits.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/adaptive_sheet.h"
#include "design/confirm_action.h"
#include "design/flow_layout.h"
#include "design/form_rule_line.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_text_field.h"
#include "design/kit_label.h"
#include "design/modal_surface.h"
#include "design/money_input.h"
#include "design/section_label.h"
#include "design/toast.h"
#include "features/menu/allergen_editor.h"
#include "features/menu/editor_photo.h"
#include "features/menu/editor_sheet_parts.h"
#include "features/menu/labeled_switch_row.h"
#include "features/menu/menu_admin_notifier.h"
#include "features/menu/menu_admin_repository.h"
#include "features/menu/menu_categories_notifier.h"
#include "features/menu/menu_error_text.h"
#include "features/menu/menu_screen.h"
#include "features/menu/photo_picker_tile.h"
#include "features/menu/refresh_catalog.h"
#include "features/menu/sheet_action.h"
#include "features/common/product_image_cache.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kProductFieldGap = 12;
constexpr int kProductCaptionGap = 8;
constexpr int kProductButtonGap = 16;

// Gives none for a new product, while the admin data holds no value, or when the id is not in it.
// The record is returned as a copy, so the sheet does not depend on a pointer into the notifier's
// data.
std::optional<MenuProduct> productRecordOf(StateScope &scope,
                                           const std::optional<Product> &product) {
  if (!product) return std::nullopt;
  const MenuAdminData *admin = scope.read<MenuAdminNotifier>().value().valueOrNull();
  const MenuProduct *record = admin ? admin->productsById.find(product->id()) : nullptr;
  if (!record) return std::nullopt;
  return *record;
}

// Texts with arguments are made outside the coroutines (GCC 12 and QStringLiteral).
QString productDeleteTitle(const Translations &tr, const QString &name) {
  return tr.text(TextKey(u"menu.delete_product_title"), {{QStringLiteral("name"), name}});
}
QString productDeleteBody(const Translations &tr) {
  return tr.text(TextKey(u"menu.delete_product_body"));
}
QString productSheetTitle(const Translations &tr, bool isNew) {
  return isNew ? tr.text(TextKey(u"menu.add_product")) : tr.text(TextKey(u"menu.edit_product"));
}

}  // namespace

// The initialisers build on one another: m_adminRecord reads m_scope and m_product, and
// m_translationsKnown reads m_product and m_adminRecord. Members are initialised in the order the
// class declares them, so that order has to match. m_translationsKnown is false in one case only,
// an existing product whose admin record was not found.
ProductEditorSheet::ProductEditorSheet(MenuScreen &page, ModalSurface &surface, QString categoryId,
                                       std::optional<Product> product, QWidget *parent)
    : QWidget(parent),
      m_scope(page.scope()),
      m_translations(m_scope.read<Translations>()),
      m_page(&page),
      m_surface(&surface),
      m_product(std::move(product)),
      m_adminRecord(productRecordOf(m_scope, m_product)),
      m_translationsKnown(!m_product || m_adminRecord.has_value()),
      m_categoryId(std::move(categoryId)),
      m_active(m_product ? m_product->isActive() : true),
      m_priceRule(new KitLabel(m_translations.text(TextKey(u"errors.invalid_price")),
                               TextRole::bodySmall, KitLabel::Tone::error)),
      m_error(new KitLabel({}, TextRole::bodyMedium, KitLabel::Tone::error)) {
  const Translations &tr = m_translations;
  m_photo = new EditorPhoto(m_product ? m_product->imageUrl() : std::nullopt, tr,
                            &m_scope.read<ProductImageCache>(), QStringLiteral("product-photo"),
                            nullptr, this);
  setObjectName(QStringLiteral("productEditorSheet"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  column->addLayout(m_photo->slot());
  m_photo->rebuild();
  column->addSpacing(kProductFieldGap);

  m_name = new GlassTextField(tr.text(TextKey(u"menu.product_name")),
                              QStringLiteral("local_cafe_rounded"));
  m_name->setObjectName(QStringLiteral("product-name"));
  column->addWidget(m_name);
  column->addSpacing(kProductFieldGap);
  m_price =
      new GlassTextField(tr.text(TextKey(u"menu.product_price")), QStringLiteral("sell_rounded"));
  m_price->setObjectName(QStringLiteral("product-price"));
  // This only hints at a suitable on-screen keyboard; other text can still be entered, and
  // parseMoneyText() decides what counts as a price.
  m_price->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  column->addWidget(m_price);
  // refresh() shows and hides the label's parent widget, so the label must be in its box before
  // refresh() first runs.
  column->addWidget(ruleLineBox(m_priceRule));
  column->addSpacing(kProductFieldGap);
  m_description = new GlassTextField(tr.text(TextKey(u"menu.product_description")),
                                     QStringLiteral("notes_rounded"));
  m_description->setObjectName(QStringLiteral("product-description"));
  column->addWidget(m_description);
  column->addSpacing(kProductFieldGap);

  column->addWidget(editorCaption(tr, TextKey(u"menu.allergens")));
  column->addSpacing(kProductCaptionGap);
  m_allergens = new AllergenEditor(m_product ? m_product->allergens() : QStringList(), tr);
  column->addWidget(m_allergens);
  column->addSpacing(kProductFieldGap);

  column->addWidget(editorCaption(tr, TextKey(u"menu.english")));
  column->addSpacing(kProductCaptionGap);
  m_nameEn = new GlassTextField(tr.text(TextKey(u"menu.product_name_en")),
                                QStringLiteral("translate_rounded"));
  m_nameEn->setObjectName(QStringLiteral("product-name-en"));
  column->addWidget(m_nameEn);
  column->addSpacing(kProductCaptionGap);
  m_descriptionEn = new GlassTextField(tr.text(TextKey(u"menu.product_description_en")),
                                       QStringLiteral("notes_rounded"));
  m_descriptionEn->setObjectName(QStringLiteral("product-description-en"));
  column->addWidget(m_descriptionEn);
  column->addSpacing(kProductFieldGap);

  column->addWidget(editorCaption(tr, TextKey(u"menu.product_category")));
  column->addSpacing(kProductCaptionGap);
  auto *chipBox = new QWidget;
  new FlowLayout(kProductCaptionGap, kProductCaptionGap, chipBox);
  chipBox->layout()->setContentsMargins(0, 0, 0, 0);
  // If the categories are not loaded, there are no chips to choose from, and the category passed
  // to the constructor is the one that is saved.
  const QList<Category> *categories = m_scope.read<MenuCategoriesNotifier>().value().valueOrNull();
  for (const Category &category : categories ? *categories : QList<Category>()) {
    auto *chip = new GlassChip(category.name(), chipBox);
    // selectCategory() finds the matching chip by this property, so the chip needs no other link
    // to its category.
    chip->setProperty("categoryId", category.id());
    chipBox->layout()->addWidget(chip);
    // The id is captured by value because the loop's category is gone by the time the chip is
    // tapped.
    connect(chip, &Pressable::tapped, this, [this, id = category.id()] { selectCategory(id); });
    m_categoryChips << chip;
  }
  column->addWidget(chipBox);
  column->addSpacing(kProductFieldGap);

  m_activeRow = new LabeledSwitchRow(tr.text(TextKey(u"menu.product_active")), m_active);
  m_activeRow->setObjectName(QStringLiteral("product-active"));
  connect(m_activeRow, &LabeledSwitchRow::changed, this, [this](bool on) {
    m_active = on;
    m_activeRow->setValue(on);
  });
  column->addWidget(m_activeRow);
  column->addSpacing(kProductFieldGap);
  column->addWidget(m_error);
  column->addSpacing(kProductButtonGap);

  m_save = editorSaveButton(tr, QStringLiteral("save-product"));
  // The sheet is passed as a QPointer, which lets the coroutine notice that the sheet was
  // destroyed while it waited.
  connect(m_save, &Pressable::tapped, this, [this] { save(this); });
  column->addWidget(m_save);
  if (m_product) {
    m_delete =
        editorDeleteButton(tr, TextKey(u"menu.delete_product"), QStringLiteral("delete-product"));
    connect(m_delete, &Pressable::tapped, this, [this] {
      // The sheet only reports the wish to delete. A running save blocks it, so a product is not
      // put up for deletion while its own write is under way.
      if (!m_saving && m_surface) m_surface->close(QVariant(int(SheetAction::remove)));
    });
    column->addWidget(m_delete);
  }

  if (m_product) {
    m_name->setText(m_product->name());
    // The price is shown in the locale's digits, so each reader of this field passes it through
    // latinDigits() before parsing.
    m_price->setText(localDigits(formatMoneyInput(m_product->price()), tr.locale()));
    m_description->setText(m_product->description());
  }
  if (m_adminRecord) {
    // A record without an "en" entry gives an empty translation here, and both English fields stay
    // blank.
    const ItemTranslation english = m_adminRecord->translations.value(QStringLiteral("en"));
    m_nameEn->setText(english.name);
    m_descriptionEn->setText(english.description);
  }
  // Connected after the price has been filled in, so that loading an existing product does not
  // count as the user touching the field.
  connect(m_price->input(), &QLineEdit::textChanged, this, [this] {
    m_priceTouched = true;
    refresh();
  });
  // Needs the chips built above: it marks the one for the starting category.
  selectCategory(m_categoryId);
  showFormError(m_error, {});
  // Comes last because it uses the price field, its rule line and both buttons, and it sets their
  // first state.
  refresh();
}

bool ProductEditorSheet::canSave() const {
  // A running save and the price are all that is tested here. save() asks again on entry, so its
  // later dereference of the parsed price relies on this check.
  return !m_saving && parseMoneyText(latinDigits(m_price->text())).has_value();
}

void ProductEditorSheet::refresh() {
  // A new product opens with an empty, untouched price: priceBroken is true and the save button is
  // off, yet the rule line stays hidden. Typing a digit and deleting it sets m_priceTouched, and
  // the line then appears.
  const bool priceBroken = !parseMoneyText(latinDigits(m_price->text())).has_value();
  // A new product's empty price is not yet an error; anything typed or cleared is judged.
  m_priceRule->parentWidget()->setVisible(priceBroken &&
                                          (m_priceTouched || !m_price->text().isEmpty()));
  m_save->setTapEnabled(canSave());
  if (m_delete) m_delete->setTapEnabled(!m_saving);
}

// The id is stored even if no chip carries it; in that case no chip is selected, but save() still
// sends the id.
void ProductEditorSheet::selectCategory(const QString &categoryId) {
  m_categoryId = categoryId;
  for (GlassChip *chip : m_categoryChips)
    chip->setSelected(chip->property("categoryId").toString() == categoryId);
}

PhotoPickerTile *ProductEditorSheet::photoTile() const {
  return m_photo->tile();
}

const std::optional<PickedPhoto> &ProductEditorSheet::picked() const {
  return m_photo->picked();
}

bool ProductEditorSheet::removesPhoto() const {
  return m_photo->removes();
}

QCoro::Task<> ProductEditorSheet::save(QPointer<ProductEditorSheet> self) {
  if (!self || !self->canSave()) co_return;
  // Set before the first await, so a second tap finds canSave() false and returns. The refresh()
  // below then turns off both buttons.
  self->m_saving = true;
  showFormError(self->m_error, {});
  self->refresh();
  // These locals are taken while the sheet is known to exist. After an await self may be null, and
  // the rest of the work has to go on without it.
  StateScope &scope = self->m_scope;
  const Translations &tr = self->m_translations;
  const QPointer<MenuScreen> page = self->m_page;
  const QPointer<ModalSurface> surface = self->m_surface;
  MenuAdminRepository &repository = scope.read<MenuAdminRepository>();

  // What still stands in the allergen field is taken in.
  ProductWrite write;
  write.allergens = self->m_allergens->tagsWithTyped();
  write.categoryId = self->m_categoryId;
  write.description = self->m_description->text().trimmed();
  // Only an existing product passes its id on; for a new one the field keeps its default.
  if (self->m_product) write.id = self->m_product->id();
  write.isActive = self->m_active;
  write.name = self->m_name->text().trimmed();
  // canSave() has already parsed this text and nothing was awaited since, so the optional holds a
  // value.
  write.price = *parseMoneyText(latinDigits(self->m_price->text()));
  // There are three cases. A known record passes its translations along, so the other languages go
  // with the English text. A new product starts from an empty set. An existing product without its
  // record sends translations only if English text was entered, because blank fields then mean
  // "not known" and must not be taken for "cleared".
  const ItemTranslation english{self->m_nameEn->text(), self->m_descriptionEn->text()};
  // Without the record the other languages are unknown: none of them is sent.
  if (self->m_translationsKnown || !english.isEmpty())
    write.translations = withEnglishTranslation(
        self->m_adminRecord ? self->m_adminRecord->translations : ItemTranslations(), english);
  // The photo choice is copied before the await, so the picture step uses what was chosen at the
  // time of saving, even if the sheet is gone by then.
  const std::optional<PickedPhoto> picked = self->m_photo->picked();
  const bool imageStep = self->m_photo->changes();
  const QString categoryId = write.categoryId;

  const Result<Product> saved = co_await repository.saveProduct(write);
  if (!page) co_return;
  if (const AppError *error = saved.error()) {
    const QString text = menuErrorText(*error, tr);
    // With the sheet still open the error goes into the form, and clearing m_saving lets the user
    // try again. If it was closed in the meantime, a toast on the page is the only place left to
    // show it.
    if (self && surface && !surface->isFinished()) {
      self->m_saving = false;
      showFormError(self->m_error, text);
      self->refresh();
    } else {
      showToast(page, text, true);
    }
    co_return;
  }
  std::optional<AppError> imageError;
  if (imageStep) {
    // The picture goes second because it is stored under the product's id, which for a new product
    // is known only from this reply.
    const QString savedId = saved.value()->id();
    const Result<Product> image = co_await repository.setProductImage(savedId, picked);
    if (!page) co_return;
    // A failed picture does not end the save: the product is already stored, so the error is kept
    // and handed to finishEditorSave() with the rest.
    if (const AppError *error = image.error()) imageError = *error;
  }
  finishEditorSave(scope, *page, surface, categoryId, imageError, tr);
}

QCoro::Task<> showProductEditor(QPointer<MenuScreen> page, QString categoryId,
                                std::optional<Product> product) {
  if (!page) co_return;
  const Translations &tr = page->scope().read<Translations>();
  const QString title = productSheetTitle(tr, !product.has_value());
  QPointer<MenuScreen> owner = page;
  // The builder captures copies, so it does not depend on this function's parameters.
  SheetBuilder builder = [owner, categoryId, product](ModalSurface &surface) -> QWidget * {
    return new ProductEditorSheet(*owner, surface, categoryId, product);
  };
  const std::optional<QVariant> closed = co_await showAdaptiveSheet(page, title, builder);
  // Closing without a value needs no further step, and neither does a new product, which has
  // nothing to delete.
  if (!page || !closed || !product) co_return;
  if (SheetAction(closed->toInt()) == SheetAction::remove)
    co_await confirmDeleteProduct(page, *product);
}

// The product is taken by value so that the coroutine keeps its own copy across the dialog and the
// request.
QCoro::Task<> confirmDeleteProduct(QPointer<MenuScreen> page, Product product) {
  if (!page) co_return;
  StateScope &scope = page->scope();
  const Translations &tr = scope.read<Translations>();
  const QString action = editorDeleteAction(tr);
  const QString title = productDeleteTitle(tr, product.name());
  const QString body = productDeleteBody(tr);
  const bool confirmed = co_await confirmAction(page, action, title, body);
  if (!confirmed || !page) co_return;
  const Result<std::monostate> deleted =
      co_await scope.read<MenuAdminRepository>().deleteProduct(product.id());
  // Tested again after the request, before the page is used to show either outcome.
  if (!page) co_return;
  if (const AppError *error = deleted.error()) {
    showToast(page, menuErrorText(*error, tr), true);
    co_return;
  }
  // Reached only when the deletion succeeded; a failure has already returned with its toast and
  // leaves the catalogue as it was.
  refreshCatalog(scope);
  showToast(page, editorDeletedText(tr));
}
