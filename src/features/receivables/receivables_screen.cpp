/*
 * Shows one list of receivables at a time, picked by the selected branch and the chosen status. A
 * change of either goes through follow(), which swaps the watched notifier; that notifier's
 * changes then lead to rebuildBody(), which replaces the one widget in the body with a spinner, an
 * error, an empty state or the cards. A change of language rebuilds the scaffold around it as
 * well, while the status and the watched list live in members and carry over.
 */
#include "features/receivables/receivables_screen.h"

#include "core/api/error_message.h"
#include "core/auth/current_user_notifier.h"
#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/state/state_scope.h"
#include "design/empty_state.h"
#include "design/glass_back_button.h"
#include "design/loading_view.h"
#include "design/max_width_box.h"
#include "design/money_text.h"
#include "design/page_body.h"
#include "design/page_scaffold.h"
#include "design/segmented_control.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/receivables/collect_receivable_sheet.h"
#include "features/receivables/receivable_card.h"
#include "features/receivables/receivables_family.h"
#include "features/receivables/receivables_total_card.h"

#include <QShortcut>
#include <QVBoxLayout>

namespace {
constexpr int kColumnWidth = 720;
constexpr int kTotalBelow = 12;
constexpr int kCardGap = 8;

}  // namespace

ReceivablesScreen::ReceivablesScreen(StateScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_layout(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("receivablesScreen"));
  m_layout->setContentsMargins(0, 0, 0, 0);
  // Comes before the subscriptions, since their callbacks end in rebuildBody(), which needs the
  // body layout made here.
  buildScaffold();
  watch(scope.read<SelectedBranchNotifier>(), this,
        [this](const std::optional<QString> &) { follow(); });
  // The user only decides whether the cards offer collection, so the watched list stays and just
  // the body is drawn up again.
  listen(scope.read<CurrentUserNotifier>(), this,
         [this](const std::optional<AppUser> &) { rebuildBody(); });
  // The texts are handed to the widgets when they are built, so a new language needs new widgets.
  connect(&scope.read<Translations>(), &Translations::changed, this, [this] { buildScaffold(); });
  auto *reload = new QShortcut(QKeySequence::Refresh, this);
  // The shortcut works while the focus is on this screen or on one of its descendants, not in the
  // whole window.
  reload->setContext(Qt::WidgetWithChildrenShortcut);
  connect(reload, &QShortcut::activated, this, [this] { refresh(); });
}

ReceivablesScreen::~ReceivablesScreen() = default;

// False while nobody is signed in, as well as for a user without the permission.
bool ReceivablesScreen::canCollect() const {
  const std::optional<AppUser> &user = m_scope.read<CurrentUserNotifier>().value();
  return user && user->hasPermission(Permission::billsClose);
}

void ReceivablesScreen::setStatus(const QString &status) {
  // Repeated and unknown values end here, so m_status stays one of the known statuses.
  if (status == m_status || !receivableStatuses().contains(status)) return;
  // Set before the control is updated: should setSelected() emit changed, the nested call finds
  // the status already equal and returns.
  m_status = status;
  m_statusControl->setSelected(status);
  follow();
}

void ReceivablesScreen::refresh() {
  // Nothing is redrawn here directly; the body follows when the notifier reports a change. Without
  // a branch there is no entry and nothing happens.
  if (m_entry) m_entry->invalidate();
}

MoneyText *ReceivablesScreen::totalOpen() const {
  // Found by the object name that ReceivablesTotalCard gives its amount, so the two strings must
  // stay the same.
  return m_body ? m_body->findChild<MoneyText *>(QStringLiteral("total-open")) : nullptr;
}

QList<ReceivableCard *> ReceivablesScreen::cards() const {
  return m_body ? m_body->findChildren<ReceivableCard *>() : QList<ReceivableCard *>();
}

void ReceivablesScreen::buildScaffold() {
  const Translations &translations = m_scope.read<Translations>();
  auto *back = new GlassBackButton(translations.text(TextKey(u"common.back")));
  connect(back, &Pressable::tapped, this, [this] {
    if (Navigator *navigator = Navigator::of(this)) navigator->pop();
  });

  m_statusControl = new SegmentedControl(
      {{QStringLiteral("open"), translations.text(TextKey(u"receivables.status_open"))},
       {QStringLiteral("settled"), translations.text(TextKey(u"receivables.status_settled"))}},
      m_status);
  m_statusControl->setMaximumWidth(kColumnWidth);
  connect(m_statusControl, &SegmentedControl::changed, this,
          [this](const QString &value) { setStatus(value); });

  m_body = new QWidget;
  m_body->setObjectName(QStringLiteral("receivablesBody"));
  m_bodyLayout = new QVBoxLayout(m_body);
  m_bodyLayout->setContentsMargins(0, 16, 0, 0);
  // The old shown widget belongs to the previous body. Forgetting it keeps the rebuildBody() call
  // below from deleting through a pointer into the old tree.
  m_shown = nullptr;

  PageScaffoldFields fields;
  fields.title = translations.text(TextKey(u"receivables.title"));
  fields.leading = back;
  fields.headerBottom = m_statusControl;
  fields.slivers = {m_body};
  fields.limitWidth = true;
  fields.columnWidth = kColumnWidth;
  m_scaffold = placeScaffold(m_layout, m_scaffold, new PageScaffold(std::move(fields)), m_body);
  rebuildBody();
}

// Points the screen at the list for the current branch and status, or at none while no branch is
// selected.
void ReceivablesScreen::follow() {
  const std::optional<QString> &branch = m_scope.read<SelectedBranchNotifier>().value();
  std::shared_ptr<ReceivablesNotifier> next =
      branch ? m_scope.read<ReceivablesFamily>().list(*branch, m_status) : nullptr;
  // Cut off the previous list first, or its later changes would still rebuild a body that no
  // longer shows it. On the first run the connection is empty and this does nothing.
  disconnect(m_entryConnection);
  m_entry = std::move(next);
  if (m_entry)
    m_entryConnection =
        connect(m_entry.get(), &NotifierBase::changed, this, [this] { rebuildBody(); });
  rebuildBody();
}

void ReceivablesScreen::rebuildBody() {
  if (!m_bodyLayout) return;
  // The body holds one widget at a time; deleting the old one also takes it out of the layout.
  // Deleting null on the first pass is harmless.
  delete m_shown;
  const Translations &translations = m_scope.read<Translations>();
  const AsyncValue<QList<Receivable>> *state = m_entry ? &m_entry->value() : nullptr;
  // Having no list to watch looks the same as loading: both show the spinner.
  if (!state || state->isLoading()) {
    m_shown = centredInBody(new ProgressSpinner);
  } else if (!state->hasValue()) {
    // The retry callback holds a weak pointer, so the button does not keep a list alive after the
    // screen has moved to another.
    const std::weak_ptr<ReceivablesNotifier> entry = m_entry;
    m_shown = new EmptyState(QStringLiteral("cloud_off_rounded"),
                             errorMessage(*state->error(), translations), std::nullopt,
                             translations.text(TextKey(u"common.retry")), [entry] {
                               if (auto alive = entry.lock()) alive->invalidate();
                             });
  } else if (state->valueOrNull()->isEmpty()) {
    const QString title = m_status == QLatin1String("settled")
                              ? translations.text(TextKey(u"receivables.empty_settled"))
                              : translations.text(TextKey(u"receivables.empty_open"));
    m_shown = new EmptyState(QStringLiteral("menu_book_rounded"), title);
  } else {
    m_shown = buildList(*state->valueOrNull());
  }
  m_bodyLayout->addWidget(m_shown, 1);
}

QWidget *ReceivablesScreen::buildList(const QList<Receivable> &receivables) {
  const Translations &translations = m_scope.read<Translations>();
  auto *list = new QWidget;
  auto *column = new QVBoxLayout(list);
  // The sides are the page column's, which the status control and the header share.
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Settled lists get no total card. For open ones the sum runs over what is still outstanding,
  // not the original amounts: 1200 and 300 outstanding give 1500.
  if (m_status == QLatin1String("open")) {
    qint64 total = 0;
    for (const Receivable &receivable : receivables) total += receivable.outstanding();
    auto *card =
        new ReceivablesTotalCard(translations.text(TextKey(u"receivables.total_open")), total);
    column->addWidget(new MaxWidthBox(card, kColumnWidth));
    column->addSpacing(kTotalBelow);
  }
  const bool collect = canCollect();
  for (qsizetype i = 0; i < receivables.size(); ++i) {
    // Gaps go between cards only, so three cards get two gaps of 8.
    if (i > 0) column->addSpacing(kCardGap);
    auto *card = new ReceivableCard(receivables[i], collect, translations);
    connect(card, &ReceivableCard::collectRequested, this,
            [this](const Receivable &receivable) { openCollect(receivable); });
    column->addWidget(new MaxWidthBox(card, kColumnWidth));
  }
  // Takes up the spare height, so that a short list stays at the top.
  column->addStretch(1);
  return list;
}

void ReceivablesScreen::openCollect(const Receivable &receivable) {
  openCollectReceivableSheet(m_scope, this, receivable);
}
