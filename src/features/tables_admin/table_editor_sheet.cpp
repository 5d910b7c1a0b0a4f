/*
 * Runs the sheet that creates a table or, when one is passed in, edits or deletes it. Each edit of
 * a field goes through one refresh, which shows the rule lines, renews the area chips and decides
 * whether saving is possible. Saving and deleting are coroutines that set m_saving to disable both
 * buttons, await the repository, have the table list reloaded on success and then close the sheet
 * with a toast. The sheet may be destroyed during an await, so they hold it through a QPointer and
 * test that before using it again.
 */
#include "features/tables_admin/table_editor_sheet.h"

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
#include "design/toast.h"
#include "design/toggle_switch.h"
#include "features/branches/venue_repository.h"
#include "features/floor/tables_family.h"
#include "features/tables_admin/table_field_rules.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kTableFieldGap = 12;
constexpr int kTableChipGap = 8;
constexpr int kTableButtonGap = 16;

}  // namespace

TableEditorSheet::TableEditorSheet(StateScope &scope, ModalSurface &surface, QWidget *page,
                                   QString branchId, QStringList knownAreas,
                                   std::optional<TableInfo> table, QWidget *parent)
    : QWidget(parent),
      m_scope(scope),
      m_translations(scope.read<Translations>()),
      m_surface(&surface),
      m_page(page),
      m_branchId(std::move(branchId)),
      m_knownAreas(std::move(knownAreas)),
      m_table(std::move(table)),
      m_active(m_table ? m_table->isActive() : true),
      m_nameRule(new KitLabel(m_translations.text(TextKey(u"tables_admin.name_rule")),
                              TextRole::bodySmall, KitLabel::Tone::error)),
      m_areaRule(new KitLabel(m_translations.text(TextKey(u"tables_admin.area_rule")),
                              TextRole::bodySmall, KitLabel::Tone::error)),
      m_chipBox(new QWidget),
      m_capacityRule(new KitLabel(m_translations.text(TextKey(u"tables_admin.capacity_rule")),
                                  TextRole::bodySmall, KitLabel::Tone::error)),
      m_error(new KitLabel({}, TextRole::bodyMedium, KitLabel::Tone::error)) {
  setObjectName(QStringLiteral("tableEditorSheet"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  m_name = new GlassTextField(m_translations.text(TextKey(u"tables_admin.name")),
                              QStringLiteral("table_restaurant_rounded"));
  m_name->setObjectName(QStringLiteral("table-name"));
  column->addWidget(m_name);
  column->addWidget(ruleLineBox(m_nameRule));
  column->addSpacing(kTableFieldGap);

  m_area = new GlassTextField(m_translations.text(TextKey(u"tables_admin.area")),
                              QStringLiteral("map_rounded"));
  m_area->setObjectName(QStringLiteral("table-area"));
  column->addWidget(m_area);
  column->addWidget(ruleLineBox(m_areaRule));
  // Given m_chipBox as its parent, the layout becomes that widget's own; rebuildChips() reaches it
  // there.
  auto *chipsLayout = new FlowLayout(kTableChipGap, kTableChipGap, m_chipBox);
  chipsLayout->setContentsMargins(0, kTableChipGap, 0, 0);
  column->addWidget(m_chipBox);
  column->addSpacing(kTableFieldGap);

  m_capacity = new GlassTextField(m_translations.text(TextKey(u"tables_admin.capacity")),
                                  QStringLiteral("people_rounded"));
  m_capacity->setObjectName(QStringLiteral("table-capacity"));
  // This only suggests a keyboard. Other characters can still be entered, so the capacity rule has
  // to check the text.
  m_capacity->input()->setInputMethodHints(Qt::ImhDigitsOnly);
  column->addWidget(m_capacity);
  column->addWidget(ruleLineBox(m_capacityRule));
  column->addSpacing(kTableFieldGap);

  auto *row = new QHBoxLayout;
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(
      new KitLabel(m_translations.text(TextKey(u"tables_admin.active")), TextRole::bodyLarge));
  texts->addWidget(new KitLabel(m_translations.text(TextKey(u"tables_admin.active_hint")),
                                TextRole::bodySmall, KitLabel::Tone::secondary));
  row->addLayout(texts, 1);
  m_switch = new ToggleSwitch(m_active);
  m_switch->setObjectName(QStringLiteral("table-active"));
  m_switch->setAccessibleName(m_translations.text(TextKey(u"tables_admin.active")));
  row->addWidget(m_switch, 0, Qt::AlignVCenter);
  column->addLayout(row);
  connect(m_switch, &ToggleSwitch::toggled, this, [this](bool on) {
    // save() sends m_active and does not ask the switch.
    m_active = on;
    m_switch->setChecked(on);
  });

  column->addSpacing(kTableFieldGap);
  column->addWidget(m_error);
  column->addSpacing(kTableButtonGap);
  m_save = new GlassButton(m_translations.text(TextKey(u"common.save")));
  m_save->setObjectName(QStringLiteral("save-table"));
  m_save->setExpand(true);
  m_save->setLarge(true);
  column->addWidget(m_save);
  connect(m_save, &Pressable::tapped, this, [this] { save(this); });
  // A new table has nothing to delete, so m_delete is not created for it and refresh() has to test
  // the pointer.
  if (m_table) {
    m_delete = new GlassButton(m_translations.text(TextKey(u"tables_admin.delete")),
                               GlassButtonVariant::danger);
    m_delete->setObjectName(QStringLiteral("delete-table"));
    m_delete->setIcon(QStringLiteral("delete_rounded"));
    m_delete->setExpand(true);
    column->addWidget(m_delete);
    connect(m_delete, &Pressable::tapped, this, [this] { remove(this); });
  }

  // The fields are filled before their signals are connected, so opening a table does not run
  // refresh() once per field; the single call at the end sets up the form.
  if (m_table) {
    m_name->setText(m_table->name());
    m_area->setText(m_table->area());
    if (m_table->capacity()) m_capacity->setText(QString::number(*m_table->capacity()));
  }
  for (GlassTextField *field : {m_name, m_area, m_capacity})
    connect(field->input(), &QLineEdit::textChanged, this, [this] { refresh(); });
  connect(m_name, &GlassTextField::submitted, this, [this] { m_area->input()->setFocus(); });
  connect(m_area, &GlassTextField::submitted, this, [this] { m_capacity->input()->setFocus(); });
  // Enter moves from the name to the area to the capacity, and there it saves under the same
  // condition as the button.
  connect(m_capacity, &GlassTextField::submitted, this, [this] {
    if (canSave()) save(this);
  });
  setError({});
  refresh();
}

QStringList TableEditorSheet::offeredAreas() const {
  const QString typed = m_area->text().trimmed();
  QStringList offered;
  for (const QString &area : m_knownAreas)
    if (!area.isEmpty() && area != typed) offered << area;
  return offered;
}

QList<GlassChip *> TableEditorSheet::chips() const {
  return m_chipBox->findChildren<GlassChip *>();
}

bool TableEditorSheet::canSave() const {
  // While a write runs this is false whatever the fields hold, which keeps a second save from
  // starting.
  return !m_saving && table_rules::isValidName(m_name->text()) &&
         table_rules::isValidArea(m_area->text()) &&
         table_rules::isValidCapacity(m_capacity->text());
}

void TableEditorSheet::refresh() {
  // This line appears only for a name that is too long. A name that is invalid for another reason
  // disables the save button without a message.
  m_nameRule->parentWidget()->setVisible(table_rules::isNameTooLong(m_name->text()));
  m_areaRule->parentWidget()->setVisible(!table_rules::isValidArea(m_area->text()));
  m_capacityRule->parentWidget()->setVisible(!table_rules::isValidCapacity(m_capacity->text()));
  rebuildChips();
  m_save->setTapEnabled(canSave());
  if (m_delete) m_delete->setTapEnabled(!m_saving);
}

void TableEditorSheet::rebuildChips() {
  const QStringList offered = offeredAreas();
  // Most typing changes nothing here. With Garden and Hall known, "Gard" keeps both chips and only
  // the full "Garden" removes its own.
  if (m_chipAreas == offered) return;
  m_chipAreas = offered;
  // A chip may be the one being tapped: it leaves now and is deleted once its signal is done.
  for (GlassChip *chip : chips()) {
    chip->hide();
    // Without its parent the chip no longer turns up in chips(), although it still exists until
    // the event loop deletes it.
    chip->setParent(nullptr);
    chip->deleteLater();
  }
  for (const QString &area : offered) {
    auto *chip = new GlassChip(area, m_chipBox);
    m_chipBox->layout()->addWidget(chip);
    // The new text runs refresh(), which removes this chip and brings back the one for the former
    // text if that was a known area.
    connect(chip, &Pressable::tapped, this, [this, area] { m_area->setText(area); });
  }
  m_chipBox->setVisible(!offered.isEmpty());
}

void TableEditorSheet::setError(const QString &error) {
  showFormError(m_error, error);
}

namespace {
// The floor and this page show the same list; neither waits for the reload.
void refreshTablesAfterWrite(StateScope &scope, const QString &branchId) {
  // Takes the scope and the branch rather than the sheet, because the sheet may be gone by the
  // time a write succeeds.
  scope.read<TablesFamily>().tables(branchId)->refreshTables();
}
}  // namespace

void TableEditorSheet::finishWrite(const QString &toast) {
  // Copied before closing, since closing may destroy the sheet and m_page with it. The toast goes
  // to the page, which remains when the sheet has left.
  const QPointer<QWidget> page = m_page;
  m_surface->close(QVariant(true));
  if (page) showToast(page, toast);
}

// The pointer is passed by value, so the coroutine owns it across the await; it turns null when
// the sheet is destroyed.
QCoro::Task<> TableEditorSheet::save(QPointer<TableEditorSheet> self) {
  if (!self || !self->canSave()) co_return;
  // Must be set before refresh(), which reads it to disable the buttons.
  self->m_saving = true;
  self->setError({});
  self->refresh();
  // The scope and the branch are taken out now because they are needed after the await even when
  // the sheet no longer exists.
  StateScope &scope = self->m_scope;
  const QString branchId = self->m_branchId;
  VenueRepository &venue = scope.read<VenueRepository>();
  const QString name = self->m_name->text().trimmed();
  const QString area = self->m_area->text().trimmed();
  const std::optional<qint64> capacity = table_rules::capacityOf(self->m_capacity->text());
  const bool isNew = !self->m_table;
  // A starting value only, as the result is declared ahead of the two branches; each of them
  // overwrites it.
  Result<TableInfo> result = Failure{AppError(GenericError{})};
  if (isNew) {
    result = co_await venue.createTable(self->m_branchId, name, area, capacity, self->m_active);
  } else {
    result = co_await venue.updateTable(self->m_table->id(), name, area, capacity, self->m_active);
  }
  // The list follows a write even when the sheet was closed meanwhile.
  if (result.isSuccess()) refreshTablesAfterWrite(scope, branchId);
  // Past this point the sheet is used again, so it must still exist and its surface must not have
  // finished. Otherwise neither an error nor a toast is shown.
  if (!self || !self->m_surface || self->m_surface->isFinished()) co_return;
  if (const AppError *error = result.error()) {
    // Unlocks the form after a failure. The fields keep their text, so the user can correct it and
    // save again.
    self->m_saving = false;
    self->setError(tablesAdminErrorText(*error, self->m_translations));
    self->refresh();
    co_return;
  }
  self->finishWrite(self->m_translations.text(isNew ? TextKey(u"tables_admin.created")
                                                    : TextKey(u"common.saved")));
}

QCoro::Task<> TableEditorSheet::remove(QPointer<TableEditorSheet> self) {
  if (!self || !self->m_table || self->m_saving) co_return;
  const Translations &texts = self->m_translations;
  // Built before the await: GCC 12 miscompiles braced lists inside a co_await expression.
  const QString action = texts.text(TextKey(u"tables_admin.delete"));
  // The question names the table as it was loaded, not what the name field may hold by now.
  const QString title = texts.text(TextKey(u"tables_admin.delete_title"),
                                   {{QStringLiteral("name"), self->m_table->name()}});
  const QString body = texts.text(TextKey(u"tables_admin.delete_body"));
  const bool confirmed = co_await confirmAction(self, action, title, body);
  // The sheet can disappear while the question is open, so a yes alone is not enough to go on.
  if (!confirmed || !self || !self->m_surface || self->m_surface->isFinished()) co_return;
  // Set only after the confirmation, so a cancelled question leaves the form usable.
  self->m_saving = true;
  self->refresh();
  StateScope &scope = self->m_scope;
  const QString branchId = self->m_branchId;
  const Result<std::monostate> result =
      co_await scope.read<VenueRepository>().deleteTable(self->m_table->id());
  // Comes before the test of the sheet, so the deleted table leaves the list even when the sheet
  // is already closed.
  if (result.isSuccess()) refreshTablesAfterWrite(scope, branchId);
  if (!self || !self->m_surface || self->m_surface->isFinished()) co_return;
  if (const AppError *error = result.error()) {
    self->m_saving = false;
    self->setError(tablesAdminErrorText(*error, self->m_translations));
    self->refresh();
    co_return;
  }
  self->finishWrite(self->m_translations.text(TextKey(u"tables_admin.deleted")));
}

// Without a table the sheet opens as an empty form for a new one. The scope is passed on by
// reference and must outlive the sheet and a write it has started; the branch, the areas and the
// table are copied into the callback.
ModalSurface *openTableEditor(StateScope &scope, QWidget *page, const QString &branchId,
                              const QStringList &knownAreas, std::optional<TableInfo> table) {
  const QString title = scope.read<Translations>().text(table ? TextKey(u"tables_admin.edit")
                                                              : TextKey(u"tables_admin.add"));
  return openAdaptiveSheet(
      page, title, [&scope, page, branchId, knownAreas, table](ModalSurface &surface) {
        return new TableEditorSheet(scope, surface, page, branchId, knownAreas, table);
      });
}
