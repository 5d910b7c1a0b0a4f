/*
 * Shows the staff grouped by role and renews its widgets when the user, the texts, the staff or
 * the branches change. A full rebuild makes the header, the search field and the body anew and
 * ends by filling the body; the smaller rebuild replaces only what stands under the search field.
 * The mode is derived afresh from the staff notifier, while m_mode keeps the one the scaffold was
 * built for, so that a difference between them asks for the full rebuild. The search text lives in
 * m_query and so outlasts the field it was typed in.
 */
#include "features/staff/staff_screen.h"

#include "core/auth/current_user_notifier.h"
#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/state/state_scope.h"
#include "design/divider_line.h"
#include "design/empty_state.h"
#include "design/glass_back_button.h"
#include "design/glass_surface.h"
#include "design/loading_view.h"
#include "design/page_body.h"
#include "design/page_scaffold.h"
#include "design/search_field.h"
#include "features/branches/branches_notifier.h"
#include "features/staff/field_texts.h"
#include "features/staff/new_staff_sheet.h"
#include "features/staff/staff_error_message.h"
#include "features/staff/staff_groups.h"
#include "features/staff/staff_list_notifier.h"
#include "features/staff/staff_member_card.h"
#include "features/staff/staff_member_sheet.h"
#include "features/staff/staff_rules.h"
#include "models/model_enum.h"
#include "shell/refresh_with_toast.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
constexpr int kStaffColumn = 720;
constexpr int kStaffDividerIndent = 68;  // past the avatar
constexpr int kStaffSearchAbove = 5;     // members before the search shows
constexpr int kStaffGroupGap = 18;

// The returned task is that of the staff reload; the branches are only marked for renewal, and
// their outcome is not part of the result.
QCoro::Task<std::optional<AppError>> refreshStaffPage(StateScope &scope) {
  scope.read<BranchesNotifier>().invalidate();
  return scope.read<StaffListNotifier>().reload();
}

}  // namespace

StaffScreen::StaffScreen(StateScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_layout(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("staffScreen"));
  m_layout->setContentsMargins(0, 0, 0, 0);
  watch(scope.read<CurrentUserNotifier>(), this,
        [this](const std::optional<AppUser> &) { rebuild(); });
  connect(&scope.read<Translations>(), &Translations::changed, this, [this] { rebuild(); });
  StaffListNotifier &staff = scope.read<StaffListNotifier>();
  // The scaffold offers a refresh only in list mode, so a change of mode needs a new scaffold.
  // Within one mode the body alone is replaced, which leaves the search field and its cursor
  // untouched.
  connect(&staff, &NotifierBase::changed, this, [this] {
    if (mode() != m_mode)
      rebuild();
    else
      rebuildBody();
  });
  connect(&scope.read<BranchesNotifier>(), &NotifierBase::changed, this, [this] { rebuildBody(); });
  auto *reload = new QShortcut(QKeySequence::Refresh, this);
  // The shortcut works only while the focus is on this screen or on a widget inside it.
  reload->setContext(Qt::WidgetWithChildrenShortcut);
  connect(reload, &QShortcut::activated, this, [this] { refreshStaffPage(m_scope); });
}

QList<StaffMemberCard *> StaffScreen::cards() const {
  return m_body ? m_body->findChildren<StaffMemberCard *>() : QList<StaffMemberCard *>();
}

EmptyState *StaffScreen::emptyState() const {
  return m_scaffold ? m_scaffold->findChild<EmptyState *>() : nullptr;
}

StaffScreen::Mode StaffScreen::mode() const {
  const AsyncValue<QList<StaffMember>> &state = m_scope.read<StaffListNotifier>().value();
  // A list is looked for before an error: if the state carries both, the members stay on screen.
  if (const QList<StaffMember> *list = state.valueOrNull()) {
    const std::optional<AppUser> me = m_scope.read<CurrentUserNotifier>().value();
    const QString myId = me ? me->id() : QString();
    // This is true for an empty list as well, so a company without members and one with only the
    // user himself both give the empty mode.
    const bool onlyMe = std::all_of(list->begin(), list->end(),
                                    [&myId](const StaffMember &m) { return m.id() == myId; });
    return onlyMe ? Mode::empty : Mode::list;
  }
  return state.error() ? Mode::failed : Mode::loading;
}

bool StaffScreen::canCreate() const {
  const std::optional<AppUser> me = m_scope.read<CurrentUserNotifier>().value();
  return me && !assignableRoles(*me).isEmpty();
}

void StaffScreen::openNew() {
  openNewStaffMember(m_scope, this);
}

void StaffScreen::rebuild() {
  const Translations &texts = m_scope.read<Translations>();
  // Recorded before anything is built, since the staff listener compares later modes with it.
  m_mode = mode();
  // Takes the text out of the old field before a new one replaces it.
  if (m_search) m_query = m_search->text();

  auto *back = new GlassBackButton(texts.text(TextKey(u"common.back")));
  connect(back, &Pressable::tapped, this, [this] {
    if (Navigator *navigator = Navigator::of(this)) navigator->pop();
  });
  PageScaffoldFields fields;
  fields.title = texts.text(TextKey(u"staff.title"));
  fields.subtitle = texts.text(TextKey(u"staff.subtitle"));
  fields.leading = back;
  // Cleared first, so that addAction() does not return the former header's button when the user
  // may no longer give a role.
  m_add = nullptr;
  if (canCreate()) {
    auto *add =
        new GlassIconButton(QStringLiteral("add_rounded"), texts.text(TextKey(u"staff.new")));
    add->setObjectName(QStringLiteral("add-staff"));
    connect(add, &Pressable::tapped, this, [this] { openNew(); });
    m_add = add;
    fields.actions = {add};
  }

  m_search = new SearchField(texts.text(TextKey(u"staff.search")),
                             texts.text(TextKey(u"staff.clear_search")));
  m_search->setObjectName(QStringLiteral("staff-search"));
  // Set before the signals are connected; otherwise restoring the text would run the handlers
  // below while the new body does not exist yet.
  m_search->setText(m_query);
  connect(m_search, &GlassTextField::changed, this, [this](const QString &text) {
    m_query = text;
    rebuildBody();
  });
  connect(m_search->input(), &QLineEdit::textChanged, this, [this](const QString &text) {
    // Text that m_query already holds needs no second rebuild after an ordinary edit was taken by
    // the handler above.
    if (text == m_query) return;
    m_query = text;  // the clear button empties the field without an edit of the user
    rebuildBody();
  });
  m_searchBox = m_search;
  m_body = new QWidget;
  m_bodyLayout = new QVBoxLayout(m_body);
  m_bodyLayout->setContentsMargins(0, 8, 0, 0);
  // The old content belongs to the former body. Forgetting it here keeps rebuildBody() from
  // deleting a widget that goes with the old scaffold.
  m_shown = nullptr;
  fields.slivers = {m_searchBox, m_body};
  // The search field and the panels share the page's column, in its middle.
  fields.limitWidth = true;
  fields.columnWidth = kStaffColumn;
  fields.centreColumn = true;
  if (m_mode == Mode::list) {
    StateScope &scope = m_scope;
    fields.onRefresh = [this, &scope]() {
      return refreshWithToast(this, scope.read<Translations>(), refreshStaffPage(scope));
    };
  }
  m_scaffold = placeScaffold(m_layout, m_scaffold, new PageScaffold(std::move(fields)), m_body);
  rebuildBody();
}

void StaffScreen::rebuildBody() {
  // There is no layout until rebuild() has run once, so a notifier's change that comes earlier is
  // ignored.
  if (!m_bodyLayout) return;
  // Deleted at once rather than later, so that cards() finds none of the old cards beside the new
  // ones.
  delete m_shown;
  m_shown = nullptr;
  m_groupTitles.clear();
  const Translations &texts = m_scope.read<Translations>();
  StaffListNotifier &staff = m_scope.read<StaffListNotifier>();
  const AsyncValue<QList<StaffMember>> &state = staff.value();
  const QList<StaffMember> *list = state.valueOrNull();
  // Counts the whole list, not the matches: six members show the field, five hide it, and a search
  // that leaves one match does not take the field away.
  m_searchBox->setVisible(list && list->size() > kStaffSearchAbove);
  switch (mode()) {
    case Mode::loading:
      m_shown = centredInBody(new ProgressSpinner);
      break;
    case Mode::failed: {
      StaffListNotifier *notifier = &staff;
      // The error can be dereferenced because mode() gives failed only when the state has one.
      m_shown = new EmptyState(QStringLiteral("cloud_off_rounded"),
                               staffErrorMessage(*state.error(), texts), std::nullopt,
                               texts.text(TextKey(u"common.retry")),
                               [notifier] { notifier->invalidate(); });
      break;
    }
    case Mode::empty:
      // Only a user who may give a role gets the button; others see the same text without an
      // action.
      if (canCreate())
        m_shown =
            new EmptyState(QStringLiteral("group_rounded"), texts.text(TextKey(u"staff.empty")),
                           texts.text(TextKey(u"staff.empty_body")),
                           texts.text(TextKey(u"staff.new")), [this] { openNew(); });
      else
        m_shown =
            new EmptyState(QStringLiteral("group_rounded"), texts.text(TextKey(u"staff.empty")),
                           texts.text(TextKey(u"staff.empty_body")));
      break;
    case Mode::list:
      m_shown = buildList();
      break;
  }
  m_bodyLayout->addWidget(m_shown, 1);
}

// Call it in list mode only: the list is dereferenced without a check. The result has no parent
// yet; rebuildBody() puts it into the layout.
QWidget *StaffScreen::buildList() {
  const Translations &texts = m_scope.read<Translations>();
  const QList<StaffMember> &members = *m_scope.read<StaffListNotifier>().value().valueOrNull();
  const QList<Branch> branches = m_scope.read<BranchesNotifier>().branches();
  const std::optional<AppUser> me = m_scope.read<CurrentUserNotifier>().value();
  const QString myId = me ? me->id() : QString();
  const StaffGroups groups = groupStaffByRole(members, m_query);
  // Members exist here, so having no groups means that the search matched nobody.
  if (groups.isEmpty())
    return new EmptyState(
        QStringLiteral("search_off_rounded"),
        texts.text(TextKey(u"staff.no_match"), {{QStringLiteral("query"), m_query.trimmed()}}));
  auto *list = new QWidget;
  auto *column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (const auto &[role, people] : groups) {
    // The text key ends in the role's enum value name, so each role that can appear needs a text
    // of its own under "staff.group.".
    const QString title =
        texts.text(TextKey::composed(QStringLiteral("staff.group.") + enumValueName(role)));
    m_groupTitles << title;
    column->addSpacing(kStaffGroupGap);
    // Starts where the panel under it starts: on the column.
    column->addWidget(new FieldLabel(title));
    GlassStyle style;
    style.flushSides = true;  // In line with the page's column.
    style.radius = tokens::radius::card;
    style.padding = QMarginsF(0, 4, 0, 4);
    auto *panel = new GlassSurface(style);
    auto *rows = new QWidget;
    auto *rowLayout = new QVBoxLayout(rows);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    for (qsizetype i = 0; i < people.size(); ++i) {
      // Dividers stand between rows only: three people get two of them.
      if (i > 0) rowLayout->addWidget(new DividerLine(kStaffDividerIndent));
      auto *card = new StaffMemberCard(people[i], branches, people[i].id() == myId, texts);
      // The tap handler needs its own copy, since the groups are local and gone when this method
      // returns.
      const StaffMember member = people[i];
      connect(card, &Pressable::tapped, this,
              [this, member] { openStaffMember(m_scope, this, member); });
      rowLayout->addWidget(card);
    }
    panel->setChild(rows);
    column->addWidget(panel);
  }
  auto *holder = new QWidget;
  auto *layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list);
  // The stretch takes the spare height, so a short list stays at the top instead of spreading over
  // the page.
  layout->addStretch(1);
  return holder;
}
