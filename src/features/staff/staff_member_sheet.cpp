/*
 * Shows one staff account in a sheet and, when the user may manage it, edits it. Widgets write to
 * working copies kept beside the untouched m_member, and refresh() compares the two to decide
 * which controls are enabled. Save, remove and reset are static coroutines that hold the sheet
 * through a QPointer and check it again after each wait, because it can close or be destroyed
 * meanwhile. openStaffMember() builds the sheet, waits for it to close and then acts on the shared
 * outcome slot, which must therefore be filled before close().
 */
#include "features/staff/staff_member_sheet.h"

#include "core/auth/current_user_notifier.h"
#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/state/state_scope.h"
#include "design/adaptive_sheet.h"
#include "design/confirm_action.h"
#include "design/glass_button.h"
#include "design/glass_palette.h"
#include "design/glass_text_field.h"
#include "design/kit_context.h"
#include "design/kit_label.h"
#include "design/modal_surface.h"
#include "design/toast.h"
#include "design/toggle_switch.h"
#include "features/common/activity_actor_filter.h"
#include "features/branches/branches_notifier.h"
#include "features/staff/branch_checklist.h"
#include "features/staff/field_texts.h"
#include "features/staff/permission_editor.h"
#include "features/staff/permission_rules.h"
#include "features/staff/staff_avatar.h"
#include "features/staff/staff_badge.h"
#include "features/staff/staff_credentials_sheet.h"
#include "features/staff/staff_display.h"
#include "features/staff/staff_error_message.h"
#include "features/staff/staff_form_parts.h"
#include "features/staff/staff_list_notifier.h"
#include "features/staff/staff_repository.h"
#include "features/staff/staff_rules.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kMemberAvatar = 52;
constexpr int kMemberFieldGap = 14;
constexpr int kMemberButtonGap = 10;
// Upper bound that isValid() puts on the number of ticked branches; exactly 50 still passes.
constexpr int kMemberMaxBranches = 50;
constexpr int kInfoIcon = 20;

// A small icon in secondary text colour.
class InfoIcon : public KitWidget {
 public:
  explicit InfoIcon(QString icon) : m_icon(std::move(icon)) { setFixedSize(kInfoIcon, kInfoIcon); }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    kit().icons().paint(p, QRectF(rect()), m_icon, kInfoIcon, glass().textSecondary);
  }

 private:
  QString m_icon;
};

// Compares without regard to order, for lists that hold no repeats: equal sizes, and each entry of
// b found in a.
bool sameMembers(const QList<Permission> &a, const QList<Permission> &b) {
  if (a.size() != b.size()) return false;
  return std::all_of(b.begin(), b.end(), [&a](Permission p) { return a.contains(p); });
}
}  // namespace

// The initialisers lean on the member order in the header: m_member and m_me come before
// m_canManage, which comes before m_editPermissions. Moving those declarations would make
// canManageMember() read members that are not yet built. The branch, active and permission members
// start as copies of the account's values, so a fresh sheet has no changes.
StaffMemberSheet::StaffMemberSheet(StateScope &scope, ModalSurface &surface, QWidget *page,
                                   StaffMember member, AppUser me, QList<Branch> allBranches,
                                   StaffMemberOutcomeSlot outcome, QWidget *parent)
    : QWidget(parent),
      m_scope(scope),
      m_translations(scope.read<Translations>()),
      m_surface(&surface),
      m_page(page),
      m_member(std::move(member)),
      m_me(std::move(me)),
      m_canManage(canManageMember(m_me, m_member)),
      m_editPermissions(m_canManage && m_member.role() == Role::custom),
      m_outcome(std::move(outcome)),
      m_branchIds(m_member.branchIds()),
      m_active(m_member.active()),
      m_permissions(m_member.permissions()),
      m_error(new FieldNote({}, true)) {
  setObjectName(QStringLiteral("staffMemberSheet"));
  const Translations &t = m_translations;
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // Header: avatar, e-mail, role and status.
  auto *header = new QHBoxLayout;
  header->setSpacing(14);
  header->addWidget(new StaffAvatar(m_member, kMemberAvatar), 0, Qt::AlignVCenter);
  auto *headerText = new QVBoxLayout;
  headerText->setSpacing(6);
  auto *email = new KitLabel(m_member.email(), TextRole::bodyMedium, KitLabel::Tone::secondary);
  email->setMaxLines(1);
  headerText->addWidget(email);
  auto *badges = new QHBoxLayout;
  badges->setSpacing(6);
  const Role role = m_member.role();
  badges->addWidget(new StaffBadge(staffRoleLabel(role, t),
                                   [role](const GlassPalette &p) { return roleColor(p, role); }));
  const StaffStatus status = staffStatusBadge(m_member, t);
  badges->addWidget(new StaffBadge(status.label, status.colour));
  badges->addStretch(1);
  headerText->addLayout(badges);
  header->addLayout(headerText, 1);
  column->addLayout(header);
  column->addSpacing(kMemberFieldGap + 4);

  // The checklist offers just the branches visible to the signed-in user, while the read-only
  // summary further down is given the full list.
  const QList<Branch> assignable = visibleBranches(m_me, allBranches);
  // The editing widgets exist in this branch alone; for a read-only sheet their pointers stay
  // null, which is why refresh(), hasChanges() and isValid() test m_canManage first.
  if (m_canManage) {
    column->addWidget(new FieldLabel(t.text(TextKey(u"staff.name"))));
    m_name = new GlassTextField(t.text(TextKey(u"staff.name")), QStringLiteral("person_rounded"));
    m_name->setObjectName(QStringLiteral("staff-name"));
    m_name->setText(m_member.name());
    column->addWidget(m_name);
    m_nameNote = new FieldNote(t.text(TextKey(u"staff.name_rule")), true);
    column->addWidget(m_nameNote);
    column->addSpacing(kMemberFieldGap);

    column->addWidget(new FieldLabel(t.text(TextKey(u"staff.branches"))));
    m_checklist = newStaffBranchChecklist(assignable, m_branchIds,
                                          [this](const QString &id) { toggleBranch(id); });
    column->addWidget(m_checklist);
    column->addSpacing(6);
    m_branchesNote = new FieldNote(t.text(TextKey(u"staff.branches_rule")));
    column->addWidget(m_branchesNote);
    column->addSpacing(kMemberFieldGap);

    if (m_editPermissions) {
      column->addWidget(new FieldLabel(t.text(TextKey(u"staff.permissions"))));
      // The editor writes straight into m_permissions through this pointer and then calls
      // refresh(), so the member must stay at this address for as long as the editor lives.
      m_editor = newStaffPermissionEditor(
          &m_permissions, [this] { refresh(); }, t);
      column->addWidget(m_editor);
      column->addSpacing(kMemberFieldGap);
    }

    auto *signIn = new QHBoxLayout;
    auto *signInText = new QVBoxLayout;
    signInText->setSpacing(2);
    signInText->addWidget(new KitLabel(t.text(TextKey(u"staff.can_sign_in")), TextRole::bodyLarge));
    signInText->addWidget(new KitLabel(t.text(TextKey(u"staff.can_sign_in_hint")),
                                       TextRole::bodySmall, KitLabel::Tone::secondary));
    signIn->addLayout(signInText, 1);
    m_switch = new ToggleSwitch(m_active);
    m_switch->setObjectName(QStringLiteral("staff-active"));
    m_switch->setAccessibleName(t.text(TextKey(u"staff.can_sign_in")));
    signIn->addWidget(m_switch, 0, Qt::AlignVCenter);
    column->addLayout(signIn);
    connect(m_switch, &ToggleSwitch::toggled, this, [this](bool on) {
      // A toggle that arrives during a request is dropped, so m_active cannot drift from the value
      // being sent.
      if (m_saving) return;
      m_active = on;
      m_switch->setChecked(on);
      refresh();
    });
    column->addSpacing(kMemberFieldGap);
    column->addWidget(new FieldNote(t.text(TextKey(u"staff.role_fixed"))));
    column->addSpacing(kMemberFieldGap);
    m_save = new GlassButton(t.text(TextKey(u"common.save")));
    m_save->setObjectName(QStringLiteral("staff-save"));
    m_save->setExpand(true);
    m_save->setLarge(true);
    column->addWidget(m_save);
    connect(m_save, &Pressable::tapped, this, [this] { save(this); });
    // Connected after setText() has filled the field and after m_save exists: a refresh()
    // triggered earlier would use button pointers that are still null.
    connect(m_name->input(), &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_name, &GlassTextField::submitted, this, [this] {
      // Submitting from the keyboard follows the same condition as the button, so an unchanged or
      // invalid form is not sent.
      if (m_save->isTapEnabled()) save(this);
    });
  } else {
    const std::optional<DateTime> &last = m_member.lastLoginAt();
    column->addWidget(infoRow(QStringLiteral("storefront_rounded"),
                              t.text(TextKey(u"staff.branches")),
                              branchSummary(m_member, allBranches, t)));
    column->addWidget(infoRow(QStringLiteral("login_rounded"), t.text(TextKey(u"staff.last_login")),
                              last ? staffDateText(*last, t) : t.text(TextKey(u"staff.never"))));
    column->addSpacing(8);
    const bool self = m_member.id() == m_me.id();
    // Someone looking at their own account gets a different explanation from someone who lacks the
    // right to manage another's.
    m_readOnly = new FieldNote(
        t.text(self ? TextKey(u"staff.read_only_self") : TextKey(u"staff.read_only")));
    column->addWidget(m_readOnly);
  }

  column->addSpacing(kMemberFieldGap);
  m_error->setAccessibleDescription(QStringLiteral("live"));
  // Stays hidden until fail() puts a message in it; startSaving() hides it again for the next
  // attempt.
  m_error->hide();
  column->addWidget(m_error);
  column->addSpacing(kMemberButtonGap);

  m_activity = new GlassButton(t.text(TextKey(u"staff.view_activity")), GlassButtonVariant::glass);
  m_activity->setObjectName(QStringLiteral("staff-activity"));
  m_activity->setIcon(QStringLiteral("history_rounded"));
  m_activity->setExpand(true);
  column->addWidget(m_activity);
  connect(m_activity, &Pressable::tapped, this, [this] {
    if (m_saving || !stillOpen()) return;
    // Must be set before close(), since openStaffMember() reads the slot once the sheet has
    // finished.
    m_outcome->viewActivity = true;
    m_surface->close(QVariant(true));
  });
  if (m_canManage) {
    column->addSpacing(kMemberButtonGap);
    m_reset = new GlassButton(t.text(TextKey(u"staff.reset")), GlassButtonVariant::glass);
    m_reset->setObjectName(QStringLiteral("staff-reset"));
    m_reset->setIcon(QStringLiteral("key_rounded"));
    m_reset->setExpand(true);
    column->addWidget(m_reset);
    connect(m_reset, &Pressable::tapped, this, [this] { reset(this); });
    column->addSpacing(kMemberButtonGap);
    m_remove = new GlassButton(t.text(TextKey(u"staff.remove")), GlassButtonVariant::danger);
    m_remove->setObjectName(QStringLiteral("staff-remove"));
    m_remove->setIcon(QStringLiteral("person_remove_rounded"));
    m_remove->setExpand(true);
    column->addWidget(m_remove);
    connect(m_remove, &Pressable::tapped, this, [this] { remove(this); });
  }
  // Has to come last: it touches the activity, save, reset and remove buttons, which are all
  // created by now. It also gives them their first state, with Save disabled because nothing has
  // changed yet.
  refresh();
}

// Covers both ways the surface can end: already destroyed, when the QPointer is null, or finished
// but not yet deleted.
bool StaffMemberSheet::stillOpen() const {
  return m_surface && !m_surface->isFinished();
}

QWidget *StaffMemberSheet::infoRow(const QString &icon, const QString &label,
                                   const QString &value) {
  // Values are recorded in the order the rows are built, so infoValues() gives branches first and
  // last sign-in second.
  m_infoValues << value;
  auto *row = new QWidget;
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 8, 0, 8);
  layout->setSpacing(12);
  layout->addWidget(new InfoIcon(icon), 0, Qt::AlignVCenter);
  layout->addWidget(new KitLabel(label, TextRole::bodyMedium), 0, Qt::AlignVCenter);
  auto *shown = new KitLabel(value, TextRole::bodyMedium, KitLabel::Tone::secondary);
  shown->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
  shown->setMaxLines(2);
  layout->addWidget(shown, 1);
  return row;
}

// Order does not count. With [a, b] stored, unticking a and ticking it again leaves [b, a], which
// is no change; [b] alone differs by size, and [a, c] differs because b is missing.
bool StaffMemberSheet::branchesChanged() const {
  const QList<QString> &before = m_member.branchIds();
  if (m_branchIds.size() != before.size()) return true;
  return std::any_of(before.begin(), before.end(),
                     [this](const QString &id) { return !m_branchIds.contains(id); });
}

bool StaffMemberSheet::permissionsChanged() const {
  // False for roles other than custom, so their permissions never enter an update.
  return m_editPermissions && !sameMembers(m_permissions, m_member.permissions());
}

bool StaffMemberSheet::hasChanges() const {
  if (!m_canManage) return false;
  // The name is trimmed as in save(), so adding a trailing space alone does not count as a change.
  return permissionsChanged() || m_name->text().trimmed() != m_member.name() ||
         m_active != m_member.active() || branchesChanged();
}

bool StaffMemberSheet::isValid() const {
  if (!m_canManage) return false;
  // Needs an acceptable name, 1 to 50 branches and, for an editable custom role, at least one
  // permission.
  return isValidStaffName(m_name->text()) && !m_branchIds.isEmpty() &&
         m_branchIds.size() <= kMemberMaxBranches &&
         (!m_editPermissions || !m_permissions.isEmpty());
}

void StaffMemberSheet::toggleBranch(const QString &id) {
  toggleStaffBranch(m_branchIds, m_checklist, id);
  refresh();
}

// Single place that derives the controls from the state. Call it after each change to the working
// copies or to m_saving, or the buttons and notes will show the old state.
void StaffMemberSheet::refresh() {
  m_activity->setTapEnabled(!m_saving);
  if (!m_canManage) return;
  m_nameNote->setVisible(!isValidStaffName(m_name->text()));
  m_branchesNote->setVisible(m_branchIds.isEmpty());
  if (m_editor) m_editor->setEditable(!m_saving);
  m_switch->setEnabled(!m_saving);
  // Save needs all three: no request running, something changed and the whole form valid. Clearing
  // the branches is a change, yet it keeps Save disabled.
  m_save->setTapEnabled(!m_saving && hasChanges() && isValid());
  m_reset->setTapEnabled(!m_saving);
  m_remove->setTapEnabled(!m_saving);
}

void StaffMemberSheet::fail(const AppError &error) {
  // Cleared before refresh() so that the controls become usable again; the working copies are kept
  // and the user can retry.
  m_saving = false;
  m_error->setNote(staffErrorMessage(error, m_translations), true);
  m_error->show();
  refresh();
}

void StaffMemberSheet::startSaving() {
  m_saving = true;
  m_error->hide();
  refresh();
}

// The sheet may be gone once closed: only locals are used after that.
void StaffMemberSheet::closeWithToast(const QString &toast) {
  // Done before close(), because m_scope is a member and the sheet may not exist afterwards.
  m_scope.read<StaffListNotifier>().refresh();
  const QPointer<QWidget> page = m_page;
  // The toast text refers to a local of the calling coroutine, not to sheet data, so it can still
  // be read after this call.
  m_surface->close(QVariant(true));
  if (page) showToast(page, toast);
}

// Static with a QPointer parameter, so the coroutine's frame holds a pointer that turns null when
// the sheet is destroyed, where a plain this would dangle. The checks repeat those behind the
// button, whichever way the call was made.
QCoro::Task<> StaffMemberSheet::save(QPointer<StaffMemberSheet> self) {
  if (!self || self->m_saving || !self->hasChanges() || !self->isValid()) co_return;
  // Runs before the first co_await, so a second tap finds m_saving set and returns at once.
  self->startSaving();
  // Fields left unset are not sent. Switching off sign-in and nothing else sets just change.active
  // = false, and the name, branches and permissions on the server are not overwritten.
  StaffChange change;
  const QString name = self->m_name->text().trimmed();
  if (name != self->m_member.name()) change.name = name;
  if (self->branchesChanged()) change.branchIds = self->m_branchIds;
  if (self->m_active != self->m_member.active()) change.active = self->m_active;
  if (self->permissionsChanged()) change.permissions = normalizePermissions(self->m_permissions);
  StateScope &scope = self->m_scope;
  const QString id = self->m_member.id();
  const Result<StaffMember> result = co_await scope.read<StaffRepository>().update(id, change);
  // The sheet may have been destroyed or closed during the request; then there is nowhere to show
  // a result.
  if (!self || !self->stillOpen()) co_return;
  if (const AppError *error = result.error()) {
    self->fail(*error);
    co_return;
  }
  const QString toast = self->m_translations.text(TextKey(u"common.saved"));
  self->closeWithToast(toast);
}

QCoro::Task<> StaffMemberSheet::remove(QPointer<StaffMemberSheet> self) {
  if (!self || self->m_saving || !self->m_canManage) co_return;
  const Translations &t = self->m_translations;
  // Copied now because it is needed for the question and again for the toast after two waits.
  const QString name = self->m_member.name();
  const QString action = t.text(TextKey(u"staff.remove"));
  const QString title = t.text(TextKey(u"staff.remove_title"), {{QStringLiteral("name"), name}});
  const QString body = t.text(TextKey(u"staff.remove_body"));
  const bool confirmed = co_await confirmAction(self, action, title, body);
  // The dialog is a wait too, so the sheet is checked again before it is used. Saving starts after
  // the confirmation, which leaves the controls untouched when the user cancels.
  if (!confirmed || !self || !self->stillOpen()) co_return;
  self->startSaving();
  StateScope &scope = self->m_scope;
  const QString id = self->m_member.id();
  const Result<std::monostate> result = co_await scope.read<StaffRepository>().remove(id);
  if (!self || !self->stillOpen()) co_return;
  if (const AppError *error = result.error()) {
    self->fail(*error);
    co_return;
  }
  const QString toast =
      self->m_translations.text(TextKey(u"staff.removed"), {{QStringLiteral("name"), name}});
  self->closeWithToast(toast);
}

QCoro::Task<> StaffMemberSheet::reset(QPointer<StaffMemberSheet> self) {
  if (!self || self->m_saving || !self->m_canManage) co_return;
  const Translations &t = self->m_translations;
  const QString action = t.text(TextKey(u"staff.reset"));
  const QString title =
      t.text(TextKey(u"staff.reset_title"), {{QStringLiteral("name"), self->m_member.name()}});
  const QString body = t.text(TextKey(u"staff.reset_body"));
  const bool confirmed = co_await confirmAction(self, action, title, body);
  if (!confirmed || !self || !self->stillOpen()) co_return;
  // From here until fail() or close() the other actions are blocked, so no save or removal
  // overlaps the password reset.
  self->startSaving();
  StateScope &scope = self->m_scope;
  const QString id = self->m_member.id();
  const Result<StaffCredentials> result = co_await scope.read<StaffRepository>().resetPassword(id);
  if (!self || !self->stillOpen()) co_return;
  if (const AppError *error = result.error()) {
    self->fail(*error);
    co_return;
  }
  // Unlike save and remove, this neither refreshes the list nor shows a toast: it leaves the
  // credentials in the slot, and openStaffMember() does the rest once the sheet is closed.
  self->m_outcome->credentials = *result.value();
  self->m_surface->close(QVariant(true));
}

QCoro::Task<> openStaffMember(StateScope &scope, QWidget *page, StaffMember member) {
  const std::optional<AppUser> me = scope.read<CurrentUserNotifier>().value();
  // Without a signed-in user there is nobody to check rights against, so no sheet opens.
  if (!me) co_return;
  const QList<Branch> branches = scope.read<BranchesNotifier>().branches();
  const QPointer<QWidget> shown(page);
  // Shared between this coroutine and the sheet, so what the sheet writes can still be read after
  // it is destroyed.
  const StaffMemberOutcomeSlot outcome = std::make_shared<StaffMemberOutcome>();
  const QString title = member.name();
  const AppUser user = *me;
  const SheetBuilder builder = [&scope, page, member, user, branches,
                                outcome](ModalSurface &surface) {
    return new StaffMemberSheet(scope, surface, page, member, user, branches, outcome);
  };
  co_await showAdaptiveSheet(page, title, builder);
  // The page may have gone while the sheet was open, and the steps below need it as their parent.
  if (!shown) co_return;
  if (outcome->viewActivity) {
    // The filter is set before navigating, so the activity page finds the chosen member when it
    // opens.
    scope.read<ActivityActorFilter>().setValue(member.id());
    // The route's guard may refuse (no audit right): the staff page then stays.
    if (Navigator *navigator = Navigator::of(shown)) navigator->push(AppRoute::ActivityRoute);
    co_return;
  }
  // Empty after a save, a removal or a plain dismissal, which leave nothing more to do here.
  if (!outcome->credentials) co_return;
  scope.read<StaffListNotifier>().refresh();
  const StaffCredentials credentials = *outcome->credentials;
  // Emptied once copied, so the slot no longer holds the temporary password while the credentials
  // sheet is shown.
  outcome->credentials.reset();
  co_await showStaffCredentials(shown, scope.read<Translations>(), credentials);
}
