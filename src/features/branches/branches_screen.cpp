/*
 * Shows the branch list to an owner and a refusal to everyone else. A change of user or language
 * builds the whole page anew through rebuild, while a change of the branches' state only swaps the
 * body through rebuildBody. The list itself lives in BranchesAdminNotifier; the screen keeps
 * pointers to its current widgets, which rebuild resets before it makes new ones. A tap on a card
 * or an add action opens the editor sheet.
 */
#include "features/branches/branches_screen.h"

#include "core/api/error_message.h"
#include "core/auth/current_user_notifier.h"
#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/state/state_scope.h"
#include "design/divider_line.h"
#include "design/empty_state.h"
#include "design/glass_back_button.h"
#include "design/list_panel.h"
#include "design/loading_view.h"
#include "design/page_body.h"
#include "design/page_scaffold.h"
#include "features/branches/branch_card.h"
#include "features/branches/branch_editor_sheet.h"
#include "features/branches/branches_admin_notifier.h"
#include "features/branches/branches_notifier.h"
#include "shell/refresh_with_toast.h"

#include <QShortcut>
#include <QVBoxLayout>

namespace {
constexpr int kBranchListWidth = 720;
constexpr int kBranchDividerIndent = 60;

// Renews both lists but hands back only the error of the page's own one; the outcome of the other
// is not waited for.
QCoro::Task<std::optional<AppError>> refreshBranchesPage(StateScope &scope) {
  BranchesAdminNotifier &admin = scope.read<BranchesAdminNotifier>();
  scope.read<BranchesNotifier>().invalidate();
  return admin.reload();
}

// Without a user the answer is false, so a signed-out state gets the refused page.
bool isOwner(const std::optional<AppUser> &user) {
  return user && user->role() == Role::owner;
}
}  // namespace

BranchesScreen::BranchesScreen(StateScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_layout(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("branchesScreen"));
  m_layout->setContentsMargins(0, 0, 0, 0);
  watch(scope.read<CurrentUserNotifier>(), this,
        [this](const std::optional<AppUser> &) { rebuild(); });
  connect(&scope.read<Translations>(), &Translations::changed, this, [this] { rebuild(); });
  auto *reload = new QShortcut(QKeySequence::Refresh, this);
  // The refresh keys work while the focus is on this screen or a widget inside it, not in the
  // whole window.
  reload->setContext(Qt::WidgetWithChildrenShortcut);
  connect(reload, &QShortcut::activated, this, [this] {
    if (!m_forbidden) refreshBranchesPage(m_scope);
  });
}

QList<BranchCard *> BranchesScreen::cards() const {
  return m_body ? m_body->findChildren<BranchCard *>() : QList<BranchCard *>();
}

// Searches the whole page, so it also finds the notice of the refused page, not just that of an
// empty or failed list.
EmptyState *BranchesScreen::emptyState() const {
  return m_scaffold ? m_scaffold->findChild<EmptyState *>() : nullptr;
}

void BranchesScreen::rebuild() {
  const Translations &texts = m_scope.read<Translations>();
  m_forbidden = !isOwner(m_scope.read<CurrentUserNotifier>().value());
  // Drops the link made by the previous run. Otherwise each rebuild would add one more rebuildBody
  // per change, and the link would outlast the loss of the owner role.
  disconnect(m_listConnection);

  auto *back = new GlassBackButton(texts.text(TextKey(u"common.back")));
  connect(back, &Pressable::tapped, this, [this] {
    if (Navigator *navigator = Navigator::of(this)) navigator->pop();
  });
  PageScaffoldFields fields;
  fields.title = texts.text(TextKey(u"branches.title"));
  fields.leading = back;
  fields.limitWidth = true;
  fields.columnWidth = kBranchListWidth;
  // These belong to the page that is replaced below. Cleared here, they stay null on the refused
  // page, and rebuildBody does not delete the old m_shown a second time.
  m_add = nullptr;
  m_body = nullptr;
  m_bodyLayout = nullptr;
  m_shown = nullptr;
  if (m_forbidden) {
    fields.body =
        new EmptyState(QStringLiteral("lock_rounded"), texts.text(TextKey(u"errors.forbidden")));
  } else {
    fields.subtitle = texts.text(TextKey(u"branches.subtitle"));
    auto *add =
        new GlassIconButton(QStringLiteral("add_rounded"), texts.text(TextKey(u"branches.add")));
    add->setObjectName(QStringLiteral("add-branch"));
    connect(add, &Pressable::tapped, this,
            [this] { openBranchEditor(m_scope, this, std::nullopt); });
    m_add = add;
    fields.actions = {add};
    m_body = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 8, 0, 0);
    fields.slivers = {m_body};
    StateScope &scope = m_scope;
    fields.onRefresh = [this, &scope]() {
      return refreshWithToast(this, scope.read<Translations>(), refreshBranchesPage(scope));
    };
  }
  auto *scaffold = new PageScaffold(std::move(fields));
  if (m_scaffold) {
    // The layout hands back the item it held for the old page; it is ours to delete.
    delete m_layout->replaceWidget(m_scaffold, scaffold);
    // replaceWidget only takes the old page out of the layout; the widget itself remains and has
    // to be deleted too.
    delete m_scaffold;
  } else {
    m_layout->addWidget(scaffold);
  }
  m_scaffold = scaffold;
  if (m_forbidden) return;
  BranchesAdminNotifier &admin = m_scope.read<BranchesAdminNotifier>();
  m_listConnection = connect(&admin, &NotifierBase::changed, this, [this] { rebuildBody(); });
  // Reached for an owner only, so nobody else causes a request; on later rebuilds it returns at
  // once.
  admin.ensureLoaded();
  // The list may already be loaded, and then no change signal would come to fill the new body.
  rebuildBody();
}

void BranchesScreen::rebuildBody() {
  if (!m_bodyLayout) return;
  delete m_shown;
  const Translations &texts = m_scope.read<Translations>();
  BranchesAdminNotifier &admin = m_scope.read<BranchesAdminNotifier>();
  const AsyncValue<QList<BranchDetails>> &state = admin.value();
  // A value goes before an error: when a reload fails but the old list is still held, the list
  // stays on screen.
  if (state.hasValue() && !state.valueOrNull()->isEmpty()) {
    m_shown = buildList();
  } else if (state.hasValue()) {
    m_shown =
        new EmptyState(QStringLiteral("storefront_rounded"), texts.text(TextKey(u"branches.empty")),
                       std::nullopt, texts.text(TextKey(u"branches.add")),
                       [this] { openBranchEditor(m_scope, this, std::nullopt); });
  } else if (state.error()) {
    BranchesAdminNotifier *notifier = &admin;
    m_shown = new EmptyState(
        QStringLiteral("cloud_off_rounded"), errorMessage(*state.error(), texts), std::nullopt,
        texts.text(TextKey(u"common.retry")), [notifier] { notifier->invalidate(); });
  } else {
    m_shown = centredInBody(new ProgressSpinner);
  }
  m_bodyLayout->addWidget(m_shown, 1);
}

// Needs a loaded value, because valueOrNull is dereferenced; rebuildBody calls it only after it
// has seen a list that is not empty.
QWidget *BranchesScreen::buildList() {
  const Translations &texts = m_scope.read<Translations>();
  auto *column = new QWidget;
  auto *rows = new QVBoxLayout(column);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  const QList<BranchDetails> &branches =
      *m_scope.read<BranchesAdminNotifier>().value().valueOrNull();
  for (qsizetype i = 0; i < branches.size(); ++i) {
    // Lines go between cards only: three branches get two.
    if (i > 0) rows->addWidget(new DividerLine(kBranchDividerIndent));
    auto *card = new BranchCard(branches[i], texts);
    // The handler keeps its own copy, because the notifier's list can be replaced while the card
    // still exists.
    const BranchDetails branch = branches[i];
    connect(card, &Pressable::tapped, this,
            [this, branch] { openBranchEditor(m_scope, this, branch); });
    rows->addWidget(card);
  }
  auto *holder = new QWidget;
  auto *layout = new QVBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(listPanel(column, kBranchListWidth));
  // Takes the spare height, so a short list stays at the top.
  layout->addStretch(1);
  return holder;
}
