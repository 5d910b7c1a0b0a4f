/*
 * Shows the activity log as a page with a filter chip in its toolbar and one body widget: an
 * error, a spinner, an empty state or the list. Changes in the notifiers it listens to are
 * gathered by scheduleRebuild() into one later rebuild, which reads all state afresh; a change of
 * language rebuilds the whole scaffold at once. The open cards are remembered here, not in the
 * list. While m_restoringScroll is set, movements of the scroll bar load nothing.
 */
#include "features/activity/activity_screen.h"

#include "core/api/error_message.h"
#include "core/auth/current_user_notifier.h"
#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/state/state_scope.h"
#include "design/divider_line.h"
#include "design/empty_state.h"
#include "design/glass_back_button.h"
#include "design/glass_button.h"
#include "design/glass_surface.h"
#include "design/loading_view.h"
#include "design/max_width_box.h"
#include "design/page_body.h"
#include "design/page_scaffold.h"
#include "design/section_label.h"
#include "design/toast.h"
#include "features/activity/activity_clock.h"
#include "features/activity/activity_days.h"
#include "features/activity/activity_entry_card.h"
#include "features/activity/activity_list.h"
#include "features/activity/activity_notifier.h"
#include "features/activity/actor_filter_chip.h"
#include "features/branches/branches_notifier.h"
#include "features/common/activity_actor_filter.h"
#include "features/staff/staff_list_notifier.h"
#include "shell/refresh_with_toast.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kActivityColumn = 720;
constexpr int kActivityChipHeight = 48;
}  // namespace

ActivityScreen::ActivityScreen(StateScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_layout(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("activityScreen"));
  m_layout->setContentsMargins(0, 0, 0, 0);
  buildScaffold();
  // Everything the page shows follows these; the chip only the filter and the names.
  const auto later = [this] { scheduleRebuild(false); };
  // The chip is given the people's names, so changes of staff or user renew it along with the
  // filter's own.
  const auto withChip = [this] { scheduleRebuild(true); };
  connect(&scope.read<ActivityNotifier>(), &NotifierBase::changed, this, later);
  connect(&scope.read<ActivityActorFilter>(), &NotifierBase::changed, this, withChip);
  connect(&scope.read<StaffListNotifier>(), &NotifierBase::changed, this, withChip);
  connect(&scope.read<BranchesNotifier>(), &NotifierBase::changed, this, later);
  connect(&scope.read<CurrentUserNotifier>(), &NotifierBase::changed, this, withChip);
  connect(&scope.read<Translations>(), &Translations::changed, this, [this] { buildScaffold(); });
}

ActivityScreen::~ActivityScreen() = default;

QHash<QString, QString> ActivityScreen::actorNames() const {
  QHash<QString, QString> names;
  if (const QList<StaffMember> *staff = m_scope.read<StaffListNotifier>().value().valueOrNull())
    for (const StaffMember &member : *staff) names.insert(member.id(), member.name());
  // Inserted last, so for an id that is also in the staff list the signed-in user's name wins.
  if (const std::optional<AppUser> &user = m_scope.read<CurrentUserNotifier>().value())
    names.insert(user->id(), user->name());
  return names;
}

QList<ActivityEntryCard *> ActivityScreen::cards() const {
  return shownList() ? shownList()->cards() : QList<ActivityEntryCard *>();
}

ActivityList *ActivityScreen::shownList() const {
  // Null also while the body shows a spinner, an error or an empty state, so callers must check
  // it.
  return qobject_cast<ActivityList *>(m_shown);
}

QStringList ActivityScreen::dayTitles() const {
  QStringList titles;
  if (m_body)
    for (const SectionLabel *label : m_body->findChildren<SectionLabel *>())
      titles << label->text();
  return titles;
}

GlassButton *ActivityScreen::loadMoreButton() const {
  return shownList() ? shownList()->loadMoreButton() : nullptr;
}

void ActivityScreen::buildScaffold() {
  const Translations &translations = m_scope.read<Translations>();
  auto *back = new GlassBackButton(translations.text(TextKey(u"common.back")));
  connect(back, &Pressable::tapped, this, [this] {
    if (Navigator *navigator = Navigator::of(this)) navigator->pop();
  });

  m_chipBox = new QWidget;
  auto *chipLayout = new QVBoxLayout(m_chipBox);
  chipLayout->setContentsMargins(0, 0, 0, 0);
  // The header measures itself once: the chip's room is kept from the start.
  m_chipBox->setMinimumHeight(kActivityChipHeight);
  // Cleared so that rebuildChip() only adds a chip to the new box and leaves the old page's one
  // alone.
  m_chip = nullptr;
  rebuildChip();

  m_body = new QWidget;
  m_body->setObjectName(QStringLiteral("activityBody"));
  m_bodyLayout = new QVBoxLayout(m_body);
  m_bodyLayout->setContentsMargins(0, 8, 0, 0);
  // With this cleared, rebuildBody() creates a widget for the new body instead of feeding the old
  // page's list.
  m_shown = nullptr;

  PageScaffoldFields fields;
  fields.title = translations.text(TextKey(u"activity.title"));
  fields.subtitle = translations.text(TextKey(u"activity.subtitle"));
  fields.leading = back;
  // Under the header and out of the scrolled list: once the page scrolls, the chip moves into
  // the bar, so the filter stays in reach however far down the reader is.
  fields.toolbar = new MaxWidthBox(m_chipBox, kActivityColumn);
  fields.slivers = {m_body};
  fields.limitWidth = true;
  fields.columnWidth = kActivityColumn;
  // The refresh callback is held by the scaffold, so it checks that the screen still exists before
  // using it.
  QPointer<ActivityScreen> self(this);
  fields.onRefresh = [self]() -> QCoro::Task<> {
    if (self) co_await self->refreshActivity();
  };
  auto *scaffold = new PageScaffold(std::move(fields));
  claimRemainingHeight(scaffold, m_body);
  if (m_scaffold) {
    // The layout hands back the item it held for the old page; it is ours to delete.
    delete m_layout->replaceWidget(m_scaffold, scaffold);
    delete m_scaffold;
  } else {
    m_layout->addWidget(scaffold);
  }
  // Set before rebuildBody(), which reads the scroll position through it.
  m_scaffold = scaffold;
  connect(scaffold->scrollArea()->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { onActivityScroll(); });
  rebuildBody();
}

void ActivityScreen::rebuildChip() {
  // A pick reaches this through the queued rebuild, so the chip is not deleted while its own
  // signal is still being delivered.
  delete m_chip;
  m_chip = new ActorFilterChip(m_scope.read<ActivityActorFilter>().value(), actorNames(),
                               m_scope.read<Translations>());
  ActivityActorFilter &filter = m_scope.read<ActivityActorFilter>();
  connect(m_chip, &ActorFilterChip::filterPicked, this,
          [&filter](const std::optional<QString> &actorId) { filter.setValue(actorId); });
  m_chipBox->layout()->addWidget(m_chip);
}

void ActivityScreen::rebuildBody() {
  if (!m_bodyLayout) return;
  const Translations &translations = m_scope.read<Translations>();
  const ActivityNotifier &activity = m_scope.read<ActivityNotifier>();
  const AsyncValue<ActivityState> &state = activity.value();
  QWidget *next = nullptr;
  if (state.hasError()) {
    next = new EmptyState(QStringLiteral("cloud_off_rounded"),
                          errorMessage(*state.error(), translations), std::nullopt,
                          translations.text(TextKey(u"common.retry")), [this] { retryActivity(); });
  } else if (!state.hasValue() || activity.isComputing()) {
    // A spinner already on screen is kept, so repeated changes during loading don't restart it.
    // The object name set below is what marks it.
    if (m_shown && m_shown->objectName() == QLatin1String("activityLoading")) return;
    next = centredInBody(new ProgressSpinner);
    next->setObjectName(QStringLiteral("activityLoading"));
  } else if (state.valueOrNull()->items.isEmpty()) {
    // An empty log and a person without entries get different explanations.
    const bool filtered = m_scope.read<ActivityActorFilter>().value().has_value();
    next = new EmptyState(QStringLiteral("history_rounded"),
                          translations.text(TextKey(u"activity.empty")),
                          filtered ? translations.text(TextKey(u"activity.empty_person"))
                                   : translations.text(TextKey(u"activity.empty_body")));
  } else {
    ActivityListInput input;
    input.state = *state.valueOrNull();
    input.actorNames = actorNames();
    input.branches = m_scope.read<BranchesNotifier>().branches();
    // Because these sets outlive the list, cards open again as they were after a spinner or
    // another filter has replaced it.
    input.expandedIds = m_expandedIds;
    input.rawIds = m_rawIds;
    input.now = m_scope.read<ActivityClock>().now();
    if (ActivityList *list = shownList()) {
      const int scroll = m_scaffold->scrollArea()->verticalScrollBar()->value();
      // Set before the update, because new rows change the scroll range and the bar's signal would
      // otherwise reach onActivityScroll() and ask for a page.
      m_restoringScroll = true;
      // When the cards were kept, the position needs no repair and the mark is lifted at once.
      // Otherwise it stays set until restoreScroll() has run.
      if (list->setInput(input)) {
        m_restoringScroll = false;
        return;
      }
      restoreScroll(scroll);
      return;
    }
    // The list's callbacks check this pointer, so a late call after the screen is gone does
    // nothing.
    const QPointer<ActivityScreen> self(this);
    ActivityList::Actions actions;
    actions.toggle = [self](const QString &id) {
      if (self) self->toggle(self->m_expandedIds, id);
    };
    actions.toggleRaw = [self](const QString &id) {
      if (self) self->toggle(self->m_rawIds, id);
    };
    actions.loadMore = [self] {
      if (self) self->loadMoreActivity();
    };
    auto *list = new ActivityList(translations, std::move(actions));
    // Filled before it enters the layout, so the body never holds an empty list.
    list->setInput(input);
    next = list;
  }
  const int scroll = m_scaffold->scrollArea()->verticalScrollBar()->value();
  // Only the reader's scrolling loads pages: while the list is replaced the range shrinks and
  // grows, and the bar moves with it, until the position is back.
  m_restoringScroll = true;
  delete m_shown;
  m_shown = next;
  m_bodyLayout->addWidget(m_shown, 1);
  restoreScroll(scroll);
}

void ActivityScreen::restoreScroll(int scroll) {
  // The list is built anew; the reader stays where they were.
  QTimer::singleShot(0, this, [this, scroll] {
    if (!m_scaffold) return;
    // The header column's measured height goes stale when the list below it changes (its
    // title was lent to the pinned header meanwhile); ask for it again so it is not squeezed.
    for (QWidget *w = m_scaffold->largeTitle(); w && w != m_scaffold->content();
         w = w->parentWidget())
      w->updateGeometry();
    QScrollBar *bar = m_scaffold->scrollArea()->verticalScrollBar();
    // QScrollBar limits the value to its current range, which is why this waits a turn for the new
    // content. The mark falls only afterwards, since setValue() emits valueChanged at once and
    // that must not load a page.
    bar->setValue(scroll);
    m_restoringScroll = false;
  });
}

void ActivityScreen::scheduleRebuild(bool chip) {
  // One rebuild per turn of the event loop, never inside the tap of a card it replaces.
  m_chipQueued = m_chipQueued || chip;
  if (m_rebuildQueued) return;
  m_rebuildQueued = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the work, so a change that arrives during the rebuild queues another one.
    m_rebuildQueued = false;
    if (m_chipQueued) rebuildChip();
    m_chipQueued = false;
    rebuildBody();
  });
}

void ActivityScreen::toggle(QSet<QString> &ids, const QString &id) {
  // remove() tells whether the id was there: an open card closes, and a closed one has its id
  // added. The set is either m_expandedIds or m_rawIds.
  if (!ids.remove(id)) ids.insert(id);
  scheduleRebuild(false);
}

void ActivityScreen::onActivityScroll() {
  if (!m_scaffold || m_restoringScroll) return;
  const QScrollBar *bar = m_scaffold->scrollArea()->verticalScrollBar();
  // With a maximum of 2000, a value of 1700 leaves 300 and loads the next page, while 1600 leaves
  // exactly 400 and does not.
  if (bar->maximum() - bar->value() >= kLoadMoreDistance) return;
  const ActivityState *state = m_scope.read<ActivityNotifier>().value().valueOrNull();
  // Scrolling sends many signals, so a page already under way stops further requests here.
  if (!state || !state->hasMore || state->loadingMore) return;
  loadMoreActivity();
}

QCoro::Task<> ActivityScreen::loadMoreActivity() {
  QPointer<ActivityScreen> self(this);
  const bool added = co_await m_scope.read<ActivityNotifier>().loadMore();
  // The screen may be gone after the wait, so `self` is checked before m_scope is touched.
  // loadMore() also returns true when there was nothing to load or the filter changed meanwhile,
  // so neither shows a toast.
  if (!added && self)
    showToast(self, m_scope.read<Translations>().text(TextKey(u"errors.generic")), true);
}

QCoro::Task<> ActivityScreen::refreshActivity() {
  StateScope &scope = m_scope;
  // The names on the cards come from the staff list, so it is invalidated along with the log.
  scope.read<StaffListNotifier>().invalidate();
  co_await refreshWithToast(this, scope.read<Translations>(),
                            scope.read<ActivityNotifier>().refresh());
}

void ActivityScreen::retryActivity() {
  // Uses invalidate() rather than refresh(), so a new generation starts and answers still on their
  // way are dropped.
  m_scope.read<ActivityNotifier>().invalidate();
}
