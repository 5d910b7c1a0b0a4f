/*
 * Runs the sheet that creates or edits a menu category, and the deletion that can follow it. An
 * existing category opens with the values passed in and then waits for its full record from
 * MenuAdminNotifier; until followRecord() has copied that, the station and the English name stay
 * disabled and are left out of a save. Handlers change the members, and refresh() brings the
 * controls in line with them. save() writes the category first and its picture second. The delete
 * button only closes the sheet with SheetAction::remove; showCategoryEditor() then asks for
 * confirmation.
 */
#include "features/menu/category_editor.h"

#include "core/api/error_message.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/adaptive_sheet.h"
#include "design/confirm_action.h"
#include "design/emoji_picker.h"
#include "design/form_rule_line.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "design/kit_label.h"
#include "design/modal_surface.h"
#include "design/section_label.h"
#include "design/segmented_control.h"
#include "design/toast.h"
#include "features/menu/editor_photo.h"
#include "features/menu/editor_sheet_parts.h"
#include "features/menu/labeled_switch_row.h"
#include "features/menu/menu_admin_notifier.h"
#include "features/menu/menu_admin_repository.h"
#include "features/menu/menu_error_text.h"
#include "features/menu/menu_screen.h"
#include "features/menu/photo_picker_tile.h"
#include "features/menu/refresh_catalog.h"
#include "features/menu/sheet_action.h"
#include "features/menu/station_text.h"
#include "features/common/product_image_cache.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kCategoryFieldGap = 12;
constexpr int kCategoryCaptionGap = 8;
constexpr int kCategoryButtonGap = 16;

// Kitchen leaves the switch for the last return, which also serves a value outside the enum.
QString stationHintText(const Translations &tr, PrepStation station) {
  switch (station) {
    case PrepStation::bar:
      return tr.text(TextKey(u"menu.station_hint_bar"));
    case PrepStation::none:
      return tr.text(TextKey(u"menu.station_hint_none"));
    case PrepStation::kitchen:
      break;
  }
  return tr.text(TextKey(u"menu.station_hint_kitchen"));
}

// Turns an option value of the segmented control back into a station by comparing it with the
// enumValueName() the options were made from; an unknown name gives kitchen.
PrepStation stationNamed(const QString &name) {
  for (PrepStation station : {PrepStation::kitchen, PrepStation::bar, PrepStation::none})
    if (enumValueName(station) == name) return station;
  return PrepStation::kitchen;
}

// The chosen emoji, large (36 px, the display-medium size), in the picture slot of a category
// without a picture.
QWidget *emojiPlaceholder(const QString &icon) {
  if (icon.isEmpty()) return nullptr;
  auto *label = new KitLabel(icon, TextRole::displayMedium);
  label->setAlignment(Qt::AlignCenter);
  label->setObjectName(QStringLiteral("photo-placeholder"));
  return label;
}

// Texts made outside the coroutines (GCC 12 and QStringLiteral).
QString categoryDeleteTitle(const Translations &tr, const QString &name) {
  return tr.text(TextKey(u"menu.delete_category_title"), {{QStringLiteral("name"), name}});
}
QString categoryDeleteBody(const Translations &tr) {
  return tr.text(TextKey(u"menu.delete_category_body"));
}
QString categorySheetTitle(const Translations &tr, bool isNew) {
  return isNew ? tr.text(TextKey(u"menu.add_category")) : tr.text(TextKey(u"menu.edit_category"));
}

}  // namespace

// The icon and the active flag are read from m_category, because the parameter has been moved into
// it. A new category starts active and without an icon.
CategoryEditorSheet::CategoryEditorSheet(MenuScreen &page, ModalSurface &surface,
                                         std::optional<Category> category, QWidget *parent)
    : QWidget(parent),
      m_scope(page.scope()),
      m_translations(m_scope.read<Translations>()),
      m_page(&page),
      m_surface(&surface),
      m_category(std::move(category)),
      m_icon(m_category ? m_category->icon() : QString()),
      m_active(m_category ? m_category->isActive() : true),
      m_stationHint(new KitLabel({}, TextRole::bodySmall, KitLabel::Tone::secondary)),
      m_error(new KitLabel({}, TextRole::bodyMedium, KitLabel::Tone::error)) {
  const Translations &tr = m_translations;
  // The placeholder function reads m_icon at the time it is called, so a rebuild after a new
  // choice shows the new emoji.
  m_photo = new EditorPhoto(
      m_category ? m_category->imageUrl() : std::nullopt, tr, &m_scope.read<ProductImageCache>(),
      QStringLiteral("category-photo"), [this] { return emojiPlaceholder(m_icon); }, this);
  setObjectName(QStringLiteral("categoryEditorSheet"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  m_name =
      new GlassTextField(tr.text(TextKey(u"menu.category_name")), QStringLiteral("label_rounded"));
  m_name->setObjectName(QStringLiteral("category-name"));
  column->addWidget(m_name);
  column->addSpacing(kCategoryFieldGap);
  m_nameEn = new GlassTextField(tr.text(TextKey(u"menu.category_name_en")),
                                QStringLiteral("translate_rounded"));
  m_nameEn->setObjectName(QStringLiteral("category-name-en"));
  column->addWidget(m_nameEn);
  column->addSpacing(kCategoryFieldGap);

  column->addWidget(editorCaption(tr, TextKey(u"menu.category_icon")));
  column->addSpacing(kCategoryCaptionGap);
  m_emoji = new EmojiPicker(m_icon, EmojiPicker::textsFrom(tr));
  connect(m_emoji, &EmojiPicker::changed, this, [this](const QString &icon) {
    // Set before rebuild(), whose placeholder function reads it.
    m_icon = icon;
    m_photo->rebuild();
  });
  column->addWidget(m_emoji);
  column->addSpacing(kCategoryFieldGap);

  column->addWidget(editorCaption(tr, TextKey(u"menu.category_photo")));
  column->addSpacing(kCategoryCaptionGap);
  column->addLayout(m_photo->slot());
  m_photo->rebuild();
  column->addSpacing(kCategoryFieldGap);

  column->addWidget(editorCaption(tr, TextKey(u"menu.station")));
  column->addSpacing(kCategoryCaptionGap);
  QList<SegmentedControl::Option> stations;
  for (PrepStation station : {PrepStation::kitchen, PrepStation::bar, PrepStation::none})
    stations << SegmentedControl::Option(enumValueName(station), stationText(tr, station));
  m_stationControl = new SegmentedControl(stations, enumValueName(m_station));
  m_stationControl->setObjectName(QStringLiteral("category-station"));
  connect(m_stationControl, &SegmentedControl::changed, this, [this](const QString &value) {
    m_station = stationNamed(value);
    // Keeps a record that arrives later from replacing the user's choice.
    m_stationTouched = true;
    refresh();
  });
  column->addWidget(m_stationControl);
  column->addSpacing(kCategoryCaptionGap);
  m_stationHint->setObjectName(QStringLiteral("station-hint"));
  column->addWidget(m_stationHint);
  column->addSpacing(kCategoryFieldGap);

  m_activeRow = new LabeledSwitchRow(tr.text(TextKey(u"menu.category_active")), m_active);
  m_activeRow->setObjectName(QStringLiteral("category-active"));
  connect(m_activeRow, &LabeledSwitchRow::changed, this, [this](bool on) {
    m_active = on;
    m_activeRow->setValue(on);
  });
  column->addWidget(m_activeRow);
  column->addSpacing(kCategoryFieldGap);
  column->addWidget(m_error);
  // A new category has no record to load and so gets no retry button; refresh() tests the pointer
  // for this reason.
  if (m_category) {
    m_retry = new GlassButton(tr.text(TextKey(u"common.retry")), GlassButtonVariant::ghost);
    m_retry->setObjectName(QStringLiteral("retry-category-record"));
    m_retry->setIcon(QStringLiteral("refresh_rounded"));
    // The outcome of the new load comes back through the notifier's changed signal to
    // followRecord().
    connect(m_retry, &Pressable::tapped, this,
            [this] { m_scope.read<MenuAdminNotifier>().invalidate(); });
    column->addWidget(m_retry, 0, Qt::AlignLeading);
  }
  column->addSpacing(kCategoryButtonGap);

  m_save = editorSaveButton(tr, QStringLiteral("save-category"));
  // this becomes a QPointer, by which the coroutine notices that the sheet is gone.
  connect(m_save, &Pressable::tapped, this, [this] { save(this); });
  column->addWidget(m_save);
  if (m_category) {
    m_delete =
        editorDeleteButton(tr, TextKey(u"menu.delete_category"), QStringLiteral("delete-category"));
    connect(m_delete, &Pressable::tapped, this, [this] {
      // Ignored during a save, so that a deletion cannot start while the same category is being
      // written. The result is passed as an int in a QVariant, which showCategoryEditor() turns
      // back into the action.
      if (!m_saving && m_surface) m_surface->close(QVariant(int(SheetAction::remove)));
    });
    column->addWidget(m_delete);
  }

  if (m_category) {
    m_name->setText(m_category->name());
    m_nameEn->setText(m_category->nameTranslations().value(QStringLiteral("en")));
  }
  // Connected after the fields are filled in, so that the prefilled text does not count as the
  // user's edit.
  connect(m_nameEn, &GlassTextField::changed, this, [this] { m_nameEnTouched = true; });
  if (m_category) {
    MenuAdminNotifier &admin = m_scope.read<MenuAdminNotifier>();
    // Connected before the first look at the data: a record already there is taken at once by the
    // direct call, and one that arrives later comes through the signal.
    connect(&admin, &NotifierBase::changed, this, [this] { followRecord(); });
    followRecord();
    // Not in the last record: load it now; save waits for it.
    if (!m_record) admin.invalidate();
  }
  // A new category never passes through followRecord(), so its controls get their first state
  // here.
  refresh();
}

void CategoryEditorSheet::followRecord() {
  // Only the first record found is taken. Later changes of the notifier must not overwrite what
  // the user has entered since.
  if (m_record) return;
  const AsyncValue<MenuAdminData> &state = m_scope.read<MenuAdminNotifier>().value();
  const MenuAdminData *admin = state.valueOrNull();
  // A record in the data at hand wins even if the state also carries an error. Without one, an
  // error is reported first, then data that lacks the category; while neither data nor error is
  // there, the message stays as it was.
  if (const MenuCategory *record = admin ? admin->categoriesById.find(m_category->id()) : nullptr) {
    // Copied, because the pointer leads into the notifier's data, which a later load may replace.
    m_record = *record;
    m_recordError.clear();
    // The station and the English name are guarded separately, so touching one still lets the
    // record fill in the other.
    if (!m_stationTouched) {
      m_station = record->station;
      m_stationControl->setSelected(enumValueName(m_station));
    }
    if (!m_nameEnTouched) m_nameEn->setText(record->translations.value(QStringLiteral("en")).name);
  } else if (const std::optional<AppError> &error = state.error()) {
    m_recordError = errorMessage(*error, m_translations);
  } else if (admin) {
    m_recordError = m_translations.text(TextKey(u"menu.category_missing"));
  }
  refresh();
}

bool CategoryEditorSheet::canSave() const {
  // Without the record, the name, icon and active flag can still be saved.
  return !m_saving;
}

void CategoryEditorSheet::refresh() {
  // The control shows what a tap chose only once it is told.
  m_stationControl->setSelected(enumValueName(m_station));
  m_stationHint->setText(stationHintText(m_translations, m_station));
  // The record's error shows only while the record is unknown and no save has failed. Otherwise
  // m_saveError is shown, and it is empty when there is nothing to report.
  showFormError(m_error, recordKnown() || !m_saveError.isEmpty() ? m_saveError : m_recordError);
  // The station and the English name replace what the record holds, so they wait for it.
  m_stationControl->setEnabled(recordKnown());
  m_nameEn->setEnabled(recordKnown());
  // Offered after a failed load or a missing category, but not during the first load, when
  // m_recordError is still empty.
  if (m_retry) m_retry->setVisible(!recordKnown() && !m_recordError.isEmpty());
  m_save->setTapEnabled(canSave());
  if (m_delete) m_delete->setTapEnabled(!m_saving);
}

PhotoPickerTile *CategoryEditorSheet::photoTile() const {
  return m_photo->tile();
}

// Works through self because the sheet can be destroyed while a request is awaited. What is needed
// afterwards is taken into locals before the first co_await. The scope belongs to the page, so
// page is checked after each request before scope or the translations are used again.
QCoro::Task<> CategoryEditorSheet::save(QPointer<CategoryEditorSheet> self) {
  // The tap may come while a save is running; canSave() then ends this call before it sends a
  // second write.
  if (!self || !self->canSave()) co_return;
  self->m_saving = true;
  self->m_saveError.clear();
  self->refresh();
  StateScope &scope = self->m_scope;
  const Translations &tr = self->m_translations;
  const QPointer<MenuScreen> page = self->m_page;
  const QPointer<ModalSurface> surface = self->m_surface;
  MenuAdminRepository &repository = scope.read<MenuAdminRepository>();

  CategoryWrite write;
  write.icon = self->m_icon;
  // Set only for an existing category; the id of a new one is read from the answer below.
  if (self->m_category) write.id = self->m_category->id();
  write.isActive = self->m_active;
  write.name = self->m_name->text().trimmed();
  // Station and translations only over a known record (or for a new category): otherwise
  // the kitchen default and an empty list would overwrite what the server holds.
  if (self->recordKnown()) {
    write.station = self->m_station;
    const ItemTranslation english{self->m_nameEn->text(), QString()};
    // The record's translations go in with the English one, so the list sent still carries the
    // other languages. A new category starts from an empty list.
    write.translations = withEnglishTranslation(
        self->m_record ? self->m_record->translations : ItemTranslations(), english);
  }
  // Read before the first request, since the sheet and its photo may no longer exist when the
  // picture is sent.
  const std::optional<PickedPhoto> picked = self->m_photo->picked();
  const bool imageStep = self->m_photo->changes();

  const Result<Category> saved = co_await repository.saveCategory(write);
  if (!page) co_return;
  if (const AppError *error = saved.error()) {
    const QString text = menuErrorText(*error, tr);
    // While the sheet is open the error appears in it and the buttons are released for another
    // try. If the user has closed it meanwhile, a toast on the page reports the failure instead.
    if (self && surface && !surface->isFinished()) {
      self->m_saving = false;
      self->m_saveError = text;
      self->refresh();
    } else {
      showToast(page, text, true);
    }
    co_return;
  }
  const QString savedId = saved.value()->id();
  std::optional<AppError> imageError;
  // The picture goes second because it needs the id of the saved category. If it fails, the
  // category stays saved, so the error is kept and handed to finishEditorSave() instead of ending
  // here.
  if (imageStep) {
    const Result<Category> image = co_await repository.setCategoryImage(savedId, picked);
    if (!page) co_return;
    if (const AppError *error = image.error()) imageError = *error;
  }
  finishEditorSave(scope, *page, surface, savedId, imageError, tr);
}

// Opens the sheet for a new category when none is given, and goes on to the deletion if the sheet
// was closed for that.
QCoro::Task<> showCategoryEditor(QPointer<MenuScreen> page, std::optional<Category> category) {
  if (!page) co_return;
  const Translations &tr = page->scope().read<Translations>();
  const QString title = categorySheetTitle(tr, !category.has_value());
  QPointer<MenuScreen> owner = page;
  SheetBuilder builder = [owner, category](ModalSurface &surface) -> QWidget * {
    return new CategoryEditorSheet(*owner, surface, category);
  };
  const std::optional<QVariant> closed = co_await showAdaptiveSheet(page, title, builder);
  // An empty result means the sheet was closed without a value, and a new category has nothing to
  // delete.
  if (!page || !closed || !category) co_return;
  if (SheetAction(closed->toInt()) == SheetAction::remove)
    co_await confirmDeleteCategory(page, *category);
}

// Takes its arguments by value, since they are still needed after the user has answered and the
// server has replied.
QCoro::Task<> confirmDeleteCategory(QPointer<MenuScreen> page, Category category) {
  if (!page) co_return;
  StateScope &scope = page->scope();
  const Translations &tr = scope.read<Translations>();
  const QString action = editorDeleteAction(tr);
  const QString title = categoryDeleteTitle(tr, category.name());
  const QString body = categoryDeleteBody(tr);
  const bool confirmed = co_await confirmAction(page, action, title, body);
  // The page may have gone while the question was open, so it is checked before the request is
  // sent and again after it.
  if (!confirmed || !page) co_return;
  const Result<std::monostate> deleted =
      co_await scope.read<MenuAdminRepository>().deleteCategory(category.id());
  if (!page) co_return;
  if (const AppError *error = deleted.error()) {
    showToast(page, menuErrorText(*error, tr), true);
    co_return;
  }
  refreshCatalog(scope);
  // The page must not stay on a category that no longer exists; deleting a different one leaves
  // its selection alone.
  if (page->currentCategoryId() == category.id()) page->setCurrentCategoryId(std::nullopt);
  showToast(page, editorDeletedText(tr));
}
