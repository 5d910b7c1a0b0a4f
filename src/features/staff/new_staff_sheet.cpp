/*
 * Runs the creation of a staff member from the opening of the form to the display of the new
 * credentials. openNewStaffMember() works out which roles and branches the user may give, shows
 * the form in a sheet and waits for it to close. In the form, edits lead to refresh(), which
 * derives the notes and the button from the fields, and create() sends the request. The two halves
 * meet in a shared slot: the form fills it before closing, and an empty slot tells the opener that
 * nothing was created.
 */
#include "features/staff/new_staff_sheet.h"

#include "core/auth/current_user_notifier.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/adaptive_sheet.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "design/modal_surface.h"
#include "design/segmented_control.h"
#include "design/toast.h"
#include "features/branches/branches_notifier.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/staff/branch_checklist.h"
#include "features/staff/field_texts.h"
#include "features/staff/permission_editor.h"
#include "features/staff/permission_rules.h"
#include "features/staff/staff_badge.h"
#include "features/staff/staff_credentials_sheet.h"
#include "features/staff/staff_display.h"
#include "features/staff/staff_error_message.h"
#include "features/staff/staff_form_parts.h"
#include "features/staff/staff_list_notifier.h"
#include "features/staff/staff_repository.h"
#include "features/staff/staff_rules.h"
#include "models/model_enum.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kStaffFieldGap = 14;
constexpr int kStaffMaxBranches = 50;
constexpr qsizetype kStaffNameMax = 120;

// A note that takes no room while it is hidden: the box is what shows and hides.
QWidget *noteBox(FieldNote *note) {
  // Callers show and hide the note through parentWidget(), which is this box, so the top margin
  // vanishes along with the text.
  auto *box = new QWidget;
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, 6, 0, 0);
  layout->addWidget(note);
  return box;
}

// Counts code points after trimming, so an emoji stored as two UTF-16 units counts once. 120
// characters pass and 121 do not.
bool nameTooLong(const QString &name) {
  return name.trimmed().toUcs4().size() > kStaffNameMax;
}
}  // namespace

// Builds the widgets from top to bottom and calls refresh() last, because refresh() dereferences
// the notes, the permission section and the button. m_role is taken from m_setup, since the
// parameter has been moved from by then; this relies on m_setup being declared before m_role.
NewStaffSheet::NewStaffSheet(StateScope &scope, ModalSurface &surface, Setup setup,
                             CredentialsSlot slot, QWidget *parent)
    : QWidget(parent),
      m_scope(scope),
      m_translations(scope.read<Translations>()),
      m_surface(&surface),
      m_setup(std::move(setup)),
      m_slot(std::move(slot)),
      m_role(m_setup.role) {
  setObjectName(QStringLiteral("newStaffSheet"));
  const Translations &t = m_translations;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  m_name = new GlassTextField(t.text(TextKey(u"staff.name")), QStringLiteral("person_rounded"));
  m_name->setObjectName(QStringLiteral("staff-name"));
  column->addWidget(m_name);
  m_nameNote = new FieldNote(t.text(TextKey(u"staff.name_rule")), true);
  column->addWidget(m_nameNote);
  column->addSpacing(kStaffFieldGap);

  m_email = new GlassTextField(t.text(TextKey(u"staff.email")),
                               QStringLiteral("alternate_email_rounded"));
  m_email->setObjectName(QStringLiteral("staff-email"));
  m_email->input()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
  column->addWidget(m_email);
  m_emailNote = new FieldNote(t.text(TextKey(u"staff.email_hint")));
  column->addWidget(m_emailNote);
  column->addSpacing(kStaffFieldGap);

  column->addWidget(new FieldLabel(t.text(TextKey(u"staff.role"))));
  // A single role leaves nothing to choose, so it is shown as a badge and m_roleChoice stays null.
  if (m_setup.roles.size() == 1) {
    const Role only = m_setup.roles.front();
    column->addWidget(new StaffBadge(staffRoleLabel(only, t),
                                     [only](const GlassPalette &p) { return roleColor(p, only); }),
                      0, Qt::AlignLeading);
  } else {
    QList<SegmentedControl::Option> options;
    for (const Role role : m_setup.roles)
      options.append({enumValueName(role), staffRoleLabel(role, t)});
    m_roleChoice = new SegmentedControl(options, enumValueName(m_role));
    m_roleChoice->setObjectName(QStringLiteral("staff-role"));
    connect(m_roleChoice, &SegmentedControl::changed, this,
            [this](const QString &value) { selectRole(enumFromName(value, m_role)); });
    column->addWidget(m_roleChoice);
  }
  column->addSpacing(6);
  m_roleHint = new FieldNote({});
  column->addWidget(m_roleHint);
  column->addSpacing(kStaffFieldGap);

  m_permissionSection = new QWidget;
  auto *permissions = new QVBoxLayout(m_permissionSection);
  // The gap below is a margin of the section itself rather than column spacing, so it disappears
  // when the section is hidden.
  permissions->setContentsMargins(0, 0, 0, kStaffFieldGap);
  permissions->setSpacing(0);
  permissions->addWidget(new FieldLabel(t.text(TextKey(u"staff.permissions"))));
  // The editor is given the address of m_permissions, so that list must stay in place for as long
  // as the editor lives.
  m_editor = newStaffPermissionEditor(
      &m_permissions, [this] { refresh(); }, t);
  permissions->addWidget(m_editor);
  column->addWidget(m_permissionSection);

  column->addWidget(new FieldLabel(t.text(TextKey(u"staff.branches"))));
  // Without branches m_branchIds starts empty, and canCreate() needs at least one id, so the note
  // explains why the button is disabled.
  if (m_setup.branches.isEmpty()) {
    column->addWidget(new FieldNote(t.text(TextKey(u"staff.no_branches")), true));
  } else {
    if (m_setup.branchId) m_branchIds << *m_setup.branchId;
    m_checklist = newStaffBranchChecklist(m_setup.branches, m_branchIds,
                                          [this](const QString &id) { toggleBranch(id); });
    column->addWidget(m_checklist);
  }
  m_branchesNote = new FieldNote(t.text(TextKey(u"staff.branches_rule")));
  column->addWidget(noteBox(m_branchesNote));
  m_error = new FieldNote({}, true);
  m_error->setAccessibleDescription(QStringLiteral("live"));
  column->addWidget(noteBox(m_error));
  column->addSpacing(kStaffFieldGap + 6);

  m_create = new GlassButton(t.text(TextKey(u"staff.create")));
  m_create->setObjectName(QStringLiteral("staff-create"));
  m_create->setIcon(QStringLiteral("person_add_rounded"));
  m_create->setExpand(true);
  m_create->setLarge(true);
  column->addWidget(m_create);
  // The returned task is dropped and the coroutine runs on by itself, which is why create() guards
  // the form with a QPointer.
  connect(m_create, &Pressable::tapped, this, [this] { create(this); });

  connect(m_name->input(), &QLineEdit::textChanged, this, [this] { refresh(); });
  connect(m_email->input(), &QLineEdit::textChanged, this, [this] { refresh(); });
  connect(m_name, &GlassTextField::submitted, this, [this] { m_email->input()->setFocus(); });
  connect(m_email, &GlassTextField::submitted, this, [this] {
    if (canCreate()) create(this);
  });
  // Only create() shows or hides the error box afterwards; refresh() leaves it alone, so typing
  // does not clear a refusal.
  m_error->parentWidget()->hide();
  refresh();
}

// The one gate for both the button and the Enter key. It needs 1 to 50 branches, so 0 and 51 both
// fail, and a custom role also needs at least one permission. For other roles the permissions are
// not checked, because create() sends an empty list.
bool NewStaffSheet::canCreate() const {
  const qsizetype branches = m_branchIds.size();
  return !m_saving && isValidStaffName(m_name->text()) && isValidEmail(m_email->text()) &&
         branches >= 1 && branches <= kStaffMaxBranches &&
         (m_role != Role::custom || !m_permissions.isEmpty());
}

void NewStaffSheet::selectRole(Role role) {
  // Roles outside the user's assignable ones are ignored, which also protects calls from outside
  // the form.
  if (!m_setup.roles.contains(role)) return;
  m_role = role;
  if (m_roleChoice) m_roleChoice->setSelected(enumValueName(role));
  refresh();
}

void NewStaffSheet::toggleBranch(const QString &id) {
  toggleStaffBranch(m_branchIds, m_checklist, id);
  refresh();
}

// Derives the visible state from the fields and the selection, so it has to run after each change
// to them or to m_saving.
void NewStaffSheet::refresh() {
  const Translations &t = m_translations;
  m_nameNote->setVisible(nameTooLong(m_name->text()));
  const QString email = m_email->text().trimmed();
  // An empty e-mail shows the hint instead of an error, though the button stays disabled.
  const bool badEmail = !email.isEmpty() && !isValidEmail(email);
  m_emailNote->setNote(
      t.text(badEmail ? TextKey(u"staff.errors.invalid_email") : TextKey(u"staff.email_hint")),
      badEmail);
  m_roleHint->setNote(
      t.text(TextKey::composed(QStringLiteral("staff.role_hint_") + enumValueName(m_role))), false);
  m_permissionSection->setVisible(m_role == Role::custom);
  // The rule about picking a branch is hidden when there is none to pick, since the constructor
  // has already placed a note for that case.
  m_branchesNote->parentWidget()->setVisible(m_branchIds.isEmpty() && !m_setup.branches.isEmpty());
  m_create->setTapEnabled(canCreate());
}

// Sends the request and either reports the refusal in the form or closes the sheet. It is static
// with a guarded pointer because the form can be destroyed while the reply is awaited.
QCoro::Task<> NewStaffSheet::create(QPointer<NewStaffSheet> self) {
  if (!self || !self->canCreate()) co_return;
  // Set before refresh(), so canCreate() turns false and neither a second tap nor Enter can start
  // another request.
  self->m_saving = true;
  self->m_error->setNote({}, true);
  self->m_error->parentWidget()->hide();
  self->refresh();
  StaffRepository &repository = self->m_scope.read<StaffRepository>();
  // Rights ticked under a custom role stay in m_permissions after a switch to another role; they
  // are left out of the request here.
  const QList<Permission> permissions = self->m_role == Role::custom
                                            ? normalizePermissions(self->m_permissions)
                                            : QList<Permission>();
  const Result<StaffCredentials> result =
      co_await repository.create(self->m_branchIds, self->m_email->text().trimmed(),
                                 self->m_name->text().trimmed(), permissions, self->m_role);
  // A form closed meanwhile drops the outcome.
  if (!self || !self->m_surface || self->m_surface->isFinished()) co_return;
  if (const AppError *error = result.error()) {
    // Cleared before the refresh() below, which then enables the button for another try.
    self->m_saving = false;
    self->m_error->setNote(staffErrorMessage(*error, self->m_translations), true);
    self->m_error->parentWidget()->show();
    self->refresh();
    co_return;
  }
  *self->m_slot = *result.value();
  // The slot is filled before closing because the opener reads it once the sheet is gone. m_saving
  // stays true, so nothing more can be sent while the sheet closes.
  self->m_surface->close(QVariant(true));
}

// Both scope and the objects read from it must outlive the whole flow, as they are used again
// after the waits. The page may go away at any wait and is therefore checked again after the sheet
// and after the list refresh.
QCoro::Task<> openNewStaffMember(StateScope &scope, QWidget *page) {
  const std::optional<AppUser> user = scope.read<CurrentUserNotifier>().value();
  if (!user) co_return;
  NewStaffSheet::Setup setup;
  setup.roles = assignableRoles(*user);
  if (setup.roles.isEmpty()) co_return;
  setup.branches = visibleBranches(*user, scope.read<BranchesNotifier>().branches());
  // Waiter is preferred when the user may give it; with only custom assignable, for example, the
  // form starts on custom.
  setup.role = setup.roles.contains(Role::waiter) ? Role::waiter : setup.roles.front();
  const std::optional<QString> selected = scope.read<SelectedBranchNotifier>().value();
  const auto visible = [&setup](const QString &id) {
    return std::any_of(setup.branches.begin(), setup.branches.end(),
                       [&id](const Branch &b) { return b.id() == id; });
  };
  // The branch selected in the app is ticked only if this user may assign it, otherwise a sole
  // branch is. With A and B assignable and C selected nothing is ticked; with only A assignable, A
  // is.
  if (selected && visible(*selected))
    setup.branchId = *selected;
  else if (setup.branches.size() == 1)
    setup.branchId = setup.branches.front().id();

  const Translations &texts = scope.read<Translations>();
  const QPointer<QWidget> shown(page);
  // Shared ownership keeps the slot alive for this flow after the form has been destroyed.
  const CredentialsSlot slot = std::make_shared<std::optional<StaffCredentials>>();
  const QString title = texts.text(TextKey(u"staff.new"));
  const SheetBuilder builder = [&scope, setup, slot](ModalSurface &surface) {
    return new NewStaffSheet(scope, surface, setup, slot);
  };
  co_await showAdaptiveSheet(page, title, builder);
  // An empty slot means the sheet closed without a reported creation, so the list needs no
  // refresh.
  if (!*slot || !shown) co_return;
  co_await scope.read<StaffListNotifier>().refresh();
  if (!shown) co_return;
  const QString created =
      texts.text(TextKey(u"staff.created"), {{QStringLiteral("name"), (*slot)->staff().name()}});
  showToast(shown, created);
  // Copied into the coroutine's own frame so that the shared slot can be emptied before the
  // credentials are shown.
  const StaffCredentials credentials = **slot;
  slot->reset();
  co_await showStaffCredentials(shown, texts, credentials);
}
