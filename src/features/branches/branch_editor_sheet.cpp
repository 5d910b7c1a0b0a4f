/*
 * Builds the form that adds, edits or deletes a branch and carries out the write. Whether m_branch
 * is set decides the mode: a new branch gets an editable slug, an existing one a fixed slug line,
 * the active switch and a delete button. Each edit runs refresh(), which shows the broken rules
 * and enables the buttons. save() and remove() are coroutines that share m_saving to keep writes
 * apart, refresh the branch lists after a success, and close the surface only if it is still open.
 */
#include "features/branches/branch_editor_sheet.h"

#include "core/i18n/layout_direction.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/adaptive_sheet.h"
#include "design/confirm_action.h"
#include "design/form_rule_line.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "design/kit_label.h"
#include "design/modal_surface.h"
#include "design/toast.h"
#include "design/toggle_switch.h"
#include "features/branches/branch_rules.h"
#include "features/branches/branches_admin_notifier.h"
#include "features/branches/branches_admin_repository.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kBranchFieldGap = 12;
constexpr int kBranchButtonGap = 16;

}  // namespace

// m_slug is created only for a new branch, m_switch and m_delete only for an existing one, so
// other methods must test these pointers before use. The scope is kept by reference and has to
// outlive the sheet.
BranchEditorSheet::BranchEditorSheet(StateScope &scope, ModalSurface &surface, QWidget *page,
                                     std::optional<BranchDetails> branch, QWidget *parent)
    : QWidget(parent),
      m_scope(scope),
      m_translations(scope.read<Translations>()),
      m_surface(&surface),
      m_page(page),
      m_branch(std::move(branch)),
      m_active(m_branch ? m_branch->isActive() : true),
      m_nameRule(new KitLabel(m_translations.text(TextKey(u"branches.errors.invalid_name")),
                              TextRole::bodySmall, KitLabel::Tone::error)),
      m_slugLine(new KitLabel({}, TextRole::bodySmall, KitLabel::Tone::secondary)),
      m_addressRule(new KitLabel(m_translations.text(TextKey(u"branches.address_rule")),
                                 TextRole::bodySmall, KitLabel::Tone::error)),
      m_error(new KitLabel({}, TextRole::bodyMedium, KitLabel::Tone::error)) {
  setObjectName(QStringLiteral("branchEditorSheet"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  m_name = new GlassTextField(m_translations.text(TextKey(u"branches.name")),
                              QStringLiteral("storefront_rounded"));
  m_name->setObjectName(QStringLiteral("branch-name"));
  if (m_branch) m_name->setText(m_branch->name());
  column->addWidget(m_name);
  column->addWidget(ruleLineBox(m_nameRule));
  column->addSpacing(kBranchFieldGap);

  if (!m_branch) {
    m_slug = new GlassTextField(m_translations.text(TextKey(u"branches.slug")),
                                QStringLiteral("link_rounded"));
    m_slug->setObjectName(QStringLiteral("branch-slug"));
    m_slug->input()->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    column->addWidget(m_slug);
    column->addWidget(ruleLineBox(m_slugLine));
  } else {
    // The slug is isolated as left-to-right so that its slash stays in front inside a
    // right-to-left sentence. The accessible name below uses the plain "/slug" instead.
    m_slugLine->setText(m_translations.text(
        TextKey(u"branches.slug_fixed"),
        {{QStringLiteral("slug"), isolatedLeftToRight(QStringLiteral("/") + m_branch->slug())}}));
    m_slugLine->setAccessibleName(m_translations.text(TextKey(u"branches.slug")) +
                                  QStringLiteral(": /") + m_branch->slug());
    column->addWidget(m_slugLine);
  }
  column->addSpacing(kBranchFieldGap);

  m_address = new GlassTextField(m_translations.text(TextKey(u"branches.address")),
                                 QStringLiteral("place_rounded"));
  m_address->setObjectName(QStringLiteral("branch-address"));
  if (m_branch) m_address->setText(m_branch->address().value_or(QString()));
  column->addWidget(m_address);
  column->addWidget(ruleLineBox(m_addressRule));

  if (m_branch) {
    column->addSpacing(kBranchFieldGap);
    auto *row = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        new KitLabel(m_translations.text(TextKey(u"branches.active")), TextRole::bodyLarge));
    texts->addWidget(new KitLabel(m_translations.text(TextKey(u"branches.active_hint")),
                                  TextRole::bodySmall, KitLabel::Tone::secondary));
    row->addLayout(texts, 1);
    m_switch = new ToggleSwitch(m_active);
    m_switch->setObjectName(QStringLiteral("branch-active"));
    m_switch->setAccessibleName(m_translations.text(TextKey(u"branches.active")));
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    column->addLayout(row);
    // save() sends m_active and does not ask the switch, so the member has to follow each toggle.
    connect(m_switch, &ToggleSwitch::toggled, this, [this](bool on) {
      m_active = on;
      m_switch->setChecked(on);
    });
  }

  column->addSpacing(kBranchFieldGap);
  m_error->setAccessibleDescription(QStringLiteral("live"));
  column->addWidget(m_error);
  column->addSpacing(kBranchButtonGap);

  m_save = new GlassButton(m_translations.text(TextKey(u"common.save")));
  m_save->setObjectName(QStringLiteral("save-branch"));
  m_save->setExpand(true);
  m_save->setLarge(true);
  column->addWidget(m_save);
  connect(m_save, &Pressable::tapped, this, [this] { save(this); });
  if (m_branch) {
    m_delete = new GlassButton(m_translations.text(TextKey(u"branches.delete")),
                               GlassButtonVariant::danger);
    m_delete->setObjectName(QStringLiteral("delete-branch"));
    m_delete->setIcon(QStringLiteral("delete_rounded"));
    m_delete->setExpand(true);
    column->addWidget(m_delete);
    connect(m_delete, &Pressable::tapped, this, [this] { remove(this); });
  }

  // Connected only now because refresh() dereferences m_save; had this been done earlier, the
  // prefilled name and address would have triggered it before the button existed.
  connect(m_name->input(), &QLineEdit::textChanged, this, [this] { refresh(); });
  connect(m_address->input(), &QLineEdit::textChanged, this, [this] { refresh(); });
  if (m_slug) {
    connect(m_slug->input(), &QLineEdit::textChanged, this, [this](const QString &text) {
      // Turns the slug to lower case while it is typed. setText() moves the cursor to the end, so
      // the position is put back: typing "M" before "ain" gives "main" with the cursor still at 1.
      // It is capped at the new length because lower-casing can change how long a text is.
      const QString lower = text.toLower();
      if (lower != text) {
        QLineEdit *input = m_slug->input();
        const int cursor = input->cursorPosition();
        input->setText(lower);
        input->setCursorPosition(std::min(cursor, int(lower.size())));
        return;  // setText comes back here with the lower-case text
      }
      refresh();
    });
    // Enter walks through the fields in order: name, slug, address. For an existing branch there
    // is no slug field to stop at, so the name leads straight to the address.
    connect(m_name, &GlassTextField::submitted, this, [this] { m_slug->input()->setFocus(); });
    connect(m_slug, &GlassTextField::submitted, this, [this] { m_address->input()->setFocus(); });
  } else {
    connect(m_name, &GlassTextField::submitted, this, [this] { m_address->input()->setFocus(); });
  }
  connect(m_address, &GlassTextField::submitted, this, [this] {
    // Enter in the last field saves under the same condition that enables the button.
    if (canSave()) save(this);
  });
  setError({});
  refresh();
}

// Without a slug field the slug counts as valid, since an existing branch cannot change it. A
// running write makes this false whatever the fields hold, which stops a second save.
bool BranchEditorSheet::canSave() const {
  const bool slugValid = !m_slug || branch_rules::isValidSlug(m_slug->text());
  return !m_saving && branch_rules::isValidName(m_name->text()) && slugValid &&
         branch_rules::isValidAddress(m_address->text());
}

void BranchEditorSheet::refresh() {
  // The box that ruleLineBox() put around the label is hidden, not the label, so the labels must
  // stay inside their boxes. The name line reacts only to a name that is too long; a name that is
  // invalid in another way just keeps the save button disabled.
  m_nameRule->parentWidget()->setVisible(branch_rules::isNameTooLong(m_name->text()));
  m_addressRule->parentWidget()->setVisible(!branch_rules::isValidAddress(m_address->text()));
  if (m_slug) {
    const QString slug = m_slug->text();
    // An empty slug is not shown as broken, so a fresh form starts with the neutral hint and not
    // with an error.
    const bool broken = !slug.isEmpty() && !branch_rules::isValidSlug(slug);
    m_slugLine->setText(m_translations.text(broken ? TextKey(u"branches.slug_rule")
                                                   : TextKey(u"branches.slug_hint")));
    m_slugLine->setTone(broken ? KitLabel::Tone::error : KitLabel::Tone::secondary);
  }
  m_save->setTapEnabled(canSave());
  // Deleting does not depend on the fields, so invalid edits do not block it; only a running write
  // does.
  if (m_delete) m_delete->setTapEnabled(!m_saving);
}

void BranchEditorSheet::setError(const QString &error) {
  showFormError(m_error, error);
}

// Works through a QPointer held in the coroutine frame, because the sheet can be destroyed while
// the request runs. Everything after the await that touches the sheet must come after a new check
// of self.
QCoro::Task<> BranchEditorSheet::save(QPointer<BranchEditorSheet> self) {
  if (!self || !self->canSave()) co_return;
  self->m_saving = true;
  self->setError({});
  self->refresh();
  // Taken out of the sheet before the await, so the lists can be refreshed without it.
  StateScope &scope = self->m_scope;
  BranchesAdminRepository &repository = scope.read<BranchesAdminRepository>();
  const bool isNew = !self->m_branch;
  const QString name = self->m_name->text().trimmed();
  const QString address = self->m_address->text().trimmed();
  // Only a starting value: one of the two branches below replaces it.
  Result<BranchDetails> result = Failure{AppError(GenericError{})};
  if (isNew) {
    // A new branch is created without the active flag, as the form has no switch for it; m_active
    // is sent only with an update.
    result = co_await repository.createBranch(self->m_slug->text(), name, address);
  } else {
    result = co_await repository.updateBranch(self->m_branch->id(), name, address, self->m_active);
  }
  // The lists follow a write even when the sheet was closed meanwhile.
  if (result.isSuccess()) refreshBranchLists(scope);
  // A sheet that was dismissed during the request gets no error text, no toast and no second
  // close.
  if (!self || !self->m_surface || self->m_surface->isFinished()) co_return;
  if (const AppError *error = result.error()) {
    // Only a failure clears m_saving, which lets the user try again. After a success it stays set,
    // so the buttons remain disabled while the surface closes.
    self->m_saving = false;
    self->setError(branchErrorText(*error, self->m_translations));
    self->refresh();
    co_return;
  }
  // The page and the toast text are copied first because close() may end the sheet, and self is
  // not used after it. The page can be gone too, hence the check before the toast.
  const QPointer<QWidget> page = self->m_page;
  const QString toast =
      self->m_translations.text(isNew ? TextKey(u"branches.created") : TextKey(u"common.saved"));
  self->m_surface->close(QVariant(true));
  if (page) showToast(page, toast);
}

// Asks for confirmation and then deletes, so it waits twice and has to check the sheet after each
// wait. It does nothing for a new branch or while a write is running.
QCoro::Task<> BranchEditorSheet::remove(QPointer<BranchEditorSheet> self) {
  if (!self || !self->m_branch || self->m_saving) co_return;
  const Translations &texts = self->m_translations;
  // Built before the await: GCC 12 miscompiles braced lists inside a co_await expression.
  const QString action = texts.text(TextKey(u"branches.delete"));
  const QString title = texts.text(TextKey(u"branches.delete_title"),
                                   {{QStringLiteral("name"), self->m_branch->name()}});
  const QString body = texts.text(TextKey(u"branches.delete_body"));
  const bool confirmed = co_await confirmAction(self, action, title, body);
  if (!confirmed || !self || !self->m_surface || self->m_surface->isFinished()) co_return;
  // Set only after the user confirms, so cancelling the question leaves the form as it was. Since
  // save() uses the same flag, both buttons are disabled during the deletion.
  self->m_saving = true;
  self->refresh();
  StateScope &scope = self->m_scope;
  const Result<std::monostate> result =
      co_await scope.read<BranchesAdminRepository>().deleteBranch(self->m_branch->id());
  // The lists follow a write even when the sheet was closed meanwhile.
  if (result.isSuccess()) refreshBranchLists(scope);
  if (!self || !self->m_surface || self->m_surface->isFinished()) co_return;
  if (const AppError *error = result.error()) {
    self->m_saving = false;
    self->setError(branchErrorText(*error, self->m_translations));
    self->refresh();
    co_return;
  }
  const QPointer<QWidget> page = self->m_page;
  const QString toast = self->m_translations.text(TextKey(u"branches.deleted"));
  // Closes with true just as save() does, so this value alone does not tell a deletion from a
  // save.
  self->m_surface->close(QVariant(true));
  if (page) showToast(page, toast);
}

// Passing no branch opens the sheet for adding one. The builder copies the branch, as the
// parameter ends with this call, but refers to the scope, which must therefore outlive the sheet.
ModalSurface *openBranchEditor(StateScope &scope, QWidget *page,
                               std::optional<BranchDetails> branch) {
  const Translations &texts = scope.read<Translations>();
  const QString title = texts.text(branch ? TextKey(u"branches.edit") : TextKey(u"branches.add"));
  return openAdaptiveSheet(page, title, [&scope, page, branch](ModalSurface &surface) {
    return new BranchEditorSheet(scope, surface, page, branch);
  });
}
