/*
 * Builds the add-table form and runs its save. open() places the form in an adaptive sheet; the
 * button or a submit in the area field starts the save() coroutine. On success it refreshes the
 * branch's tables, closes the sheet and shows a toast on the floor.
 */
#include "features/floor/add_table_dialog.h"

#include "core/api/error_message.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/adaptive_sheet.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "design/modal_surface.h"
#include "design/toast.h"
#include "features/branches/venue_repository.h"
#include "features/floor/tables_family.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kFieldGap = 12;
constexpr int kButtonGap = 24;
}  // namespace

AddTableDialog::AddTableDialog(StateScope &scope, QString branchId, ModalSurface &surface,
                               QWidget *floor, QWidget *parent)
    : QWidget(parent),
      m_scope(scope),
      m_translations(scope.read<Translations>()),
      m_branchId(std::move(branchId)),
      m_surface(&surface),
      m_floor(floor) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  m_name = new GlassTextField(m_translations.text(TextKey(u"floor.table_name")),
                              QStringLiteral("table_restaurant_rounded"));
  column->addWidget(m_name);
  column->addSpacing(kFieldGap);
  m_area = new GlassTextField(m_translations.text(TextKey(u"floor.table_area")),
                              QStringLiteral("map_rounded"));
  column->addWidget(m_area);
  column->addSpacing(kButtonGap);
  m_save = new GlassButton(m_translations.text(TextKey(u"common.save")));
  m_save->setExpand(true);
  m_save->setLarge(true);
  column->addWidget(m_save);
  connect(m_save, &Pressable::tapped, this, [this] { save(this); });
  // Submitting the name only moves the focus on; submitting the area saves.
  connect(m_name, &GlassTextField::submitted, this, [this] { m_area->input()->setFocus(); });
  connect(m_area, &GlassTextField::submitted, this, [this] {
    if (!m_saving) save(this);
  });
}

ModalSurface *AddTableDialog::open(QWidget *floor, StateScope &scope, const QString &branchId) {
  const QString title = scope.read<Translations>().text(TextKey(u"floor.add_table"));
  // The scope is captured by reference and the dialog keeps it as one, so it must outlive the
  // sheet.
  return openAdaptiveSheet(floor, title, [&scope, branchId, floor](ModalSurface &surface) {
    return new AddTableDialog(scope, branchId, surface, floor);
  });
}

// The flag and the button change together, because a submit in the area field does not pass
// through the button.
void AddTableDialog::setSaving(bool saving) {
  m_saving = saving;
  m_save->setTapEnabled(!saving);
}

// Static with a QPointer, so the coroutine can notice after its await that the dialog is gone,
// where a plain `this` would dangle.
QCoro::Task<> AddTableDialog::save(QPointer<AddTableDialog> self) {
  if (!self || self->m_saving) co_return;
  self->setSaving(true);
  // The client leaves the name to the server's rules, even when it is empty.
  const QString name = self->m_name->text().trimmed();
  const QString area = self->m_area->text().trimmed();
  const QString branchId = self->m_branchId;
  StateScope &scope = self->m_scope;
  // An area left empty, or holding only blanks before the trim, is sent as no area rather than as
  // an empty text.
  const Result<TableInfo> result = co_await scope.read<VenueRepository>().createTable(
      branchId, name, area.isEmpty() ? std::nullopt : std::optional<QString>(area), std::nullopt,
      std::nullopt);
  // The dialog or its sheet may have gone while the request ran, so both are checked before
  // anything of theirs is used.
  if (!self || !self->m_surface || self->m_surface->isFinished()) co_return;
  if (const AppError *error = result.error()) {
    // Only a failure ends the saving state: the typed texts stay and the button works again for
    // another try. After a success the sheet closes instead.
    self->setSaving(false);
    showToast(self, errorMessage(*error, self->m_translations), true);
    co_return;
  }
  scope.read<TablesFamily>().tables(branchId)->refreshTables();
  // The floor and the text are taken out before close(), so the toast below needs nothing more
  // from the dialog.
  const QPointer<QWidget> floor = self->m_floor;
  const QString created = self->m_translations.text(TextKey(u"floor.table_created"));
  self->m_surface->close(QVariant(true));
  if (floor) showToast(floor, created);
}
