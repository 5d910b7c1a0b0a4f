/*
 * Shows the history page and connects its controls to the notifiers. buildScaffold() makes the
 * whole page, at the start and again when the branches or the translations change, while
 * rebuildBody() exchanges just the part under the header. User actions go to the notifiers, and
 * their changed signals come back through m_bodyTimer to rebuildBody(). A list already on screen
 * is updated in place instead of being replaced. Coroutines that use the screen after a wait hold
 * it in a QPointer, since it can be closed meanwhile.
 */
#include "features/history/history_screen.h"

#include "core/api/error_message.h"
#include "core/auth/current_user_notifier.h"
#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/state/state_scope.h"
#include "design/adaptive_sheet.h"
#include "design/empty_state.h"
#include "design/glass_back_button.h"
#include "design/glass_button.h"
#include "design/loading_view.h"
#include "design/modal_surface.h"
#include "design/page_body.h"
#include "design/page_scaffold.h"
#include "design/toast.h"
#include "design/window_class.h"
#include "features/bill/sessions_repository.h"
#include "features/bill/table_data_links.h"
#include "features/branches/branches_notifier.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/common/date_range_picker.h"
#include "features/floor/branch_picker_button.h"
#include "features/history/history_detail_sheet.h"
#include "features/history/history_figures.h"
#include "features/history/history_list.h"
#include "features/history/history_notifier.h"
#include "features/history/history_period_bar.h"
#include "features/history/history_row.h"
#include "features/history/history_summary_card.h"
#include "features/history/staff_names_notifier.h"
#include "shell/refresh_with_toast.h"

#include <QApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

HistoryScreen::HistoryScreen(StateScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_layout(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("historyScreen"));
  m_layout->setContentsMargins(0, 0, 0, 0);
  // The page is built before the signals are connected, because their handlers use m_scaffold and
  // m_periodBar.
  buildScaffold();
  // The body is replaced on the next turn of the loop: a change often comes from a tap inside
  // it (load more, retry), whose control must outlive its own handler.
  m_bodyTimer.setSingleShot(true);
  m_bodyTimer.setInterval(0);
  connect(&m_bodyTimer, &QTimer::timeout, this, [this] { rebuildBody(); });
  // Restarting the zero timer merges several changes of one turn into a single rebuild.
  const auto rebuild = [this] { m_bodyTimer.start(); };
  connect(&scope.read<HistoryNotifier>(), &NotifierBase::changed, this, rebuild);
  connect(&scope.read<StaffNamesNotifier>(), &NotifierBase::changed, this, rebuild);
  // The header is built anew later, never inside the tap of one of its own controls.
  const auto rebuildLater = [this] {
    // With this screen as the context, a queued call is dropped if the screen is destroyed first.
    QMetaObject::invokeMethod(
        this, [this] { buildScaffold(); }, Qt::QueuedConnection);
  };
  connect(&scope.read<BranchesNotifier>(), &NotifierBase::changed, this, rebuildLater);
  connect(&scope.read<Translations>(), &Translations::changed, this, rebuildLater);
  // Only the subtitle is set here; the bills of the new branch arrive through HistoryNotifier,
  // which listens to the selection itself.
  connect(&scope.read<SelectedBranchNotifier>(), &NotifierBase::changed, this,
          [this] { m_scaffold->setSubtitle(branchName()); });
  connect(&scope.read<HistoryFilterNotifier>(), &NotifierBase::changed, this,
          [this] { m_periodBar->setFilter(m_scope.read<HistoryFilterNotifier>().value()); });
  auto *reload = new QShortcut(QKeySequence::Refresh, this);
  // The refresh key works only while the focus is on this screen or a widget inside it.
  reload->setContext(Qt::WidgetWithChildrenShortcut);
  connect(reload, &QShortcut::activated, this, [this] { pullRefresh(); });
}

HistoryScreen::~HistoryScreen() = default;

// Like summary() and loadMoreButton(), this has nothing to give while a spinner, an error or an
// empty message stands in place of the list.
QList<HistoryRow *> HistoryScreen::rows() const {
  return shownList() ? shownList()->rows() : QList<HistoryRow *>();
}

HistorySummaryCard *HistoryScreen::summary() const {
  return shownList() ? shownList()->summary() : nullptr;
}

GlassButton *HistoryScreen::loadMoreButton() const {
  return shownList() ? shownList()->loadMoreButton() : nullptr;
}

void HistoryScreen::buildScaffold() {
  const Translations &translations = m_scope.read<Translations>();
  BranchesNotifier &branches = m_scope.read<BranchesNotifier>();
  SelectedBranchNotifier &selected = m_scope.read<SelectedBranchNotifier>();
  auto *back = new GlassBackButton(translations.text(TextKey(u"common.back")));
  connect(back, &Pressable::tapped, this, [this] {
    if (Navigator *navigator = Navigator::of(this)) navigator->pop();
  });

  auto *header = new QWidget;
  auto *headerColumn = new QVBoxLayout(header);
  headerColumn->setContentsMargins(0, 0, 0, 0);
  headerColumn->setSpacing(0);
  auto *picker = new BranchPickerButton(branches, selected, translations);
  picker->setObjectName(QStringLiteral("branchPicker"));
  headerColumn->addWidget(picker);
  if (branches.branches().size() > 1) headerColumn->addSpacing(8);
  m_periodBar = new HistoryPeriodBar(m_scope.read<HistoryFilterNotifier>().value(), translations);
  connect(m_periodBar, &HistoryPeriodBar::periodChosen, this, [this](HistoryPeriod period) {
    m_scope.read<HistoryFilterNotifier>().setPeriod(period);
  });
  connect(m_periodBar, &HistoryPeriodBar::customRequested, this, [this] { pickCustomRange(); });
  headerColumn->addWidget(m_periodBar);

  m_body = new QWidget;
  m_body->setObjectName(QStringLiteral("historyBody"));
  m_bodyLayout = new QVBoxLayout(m_body);
  m_bodyLayout->setSpacing(0);
  // The widget shown so far sits in the old body. If it were not forgotten here, rebuildBody()
  // would go on updating it and leave the new body empty.
  m_shown = nullptr;

  PageScaffoldFields fields;
  fields.title = translations.text(TextKey(u"history.title"));
  fields.subtitle = branchName();
  fields.leading = back;
  fields.headerBottom = header;
  fields.slivers = {m_body};
  fields.onRefresh = [this] { return pullRefresh(); };
  auto *scaffold = new PageScaffold(std::move(fields));
  claimRemainingHeight(scaffold, m_body);
  if (m_scaffold) {
    // The layout hands back the item it held for the old page; it is ours to delete.
    delete m_layout->replaceWidget(m_scaffold, scaffold);
    // replaceWidget() takes the old page out of the layout but does not delete it.
    delete m_scaffold;
  } else {
    m_layout->addWidget(scaffold);
  }
  m_scaffold = scaffold;
  // Both calls work on the new m_bodyLayout. The body is filled directly and not through the
  // timer, so the new page does not start out empty.
  applyInsets();
  rebuildBody();
}

std::optional<QString> HistoryScreen::branchName() const {
  const std::optional<QString> &id = m_scope.read<SelectedBranchNotifier>().value();
  if (!id) return std::nullopt;
  // A selected id that is not among the branches gives no subtitle. When the branches change, the
  // page is built again and the name is looked up anew.
  for (const Branch &branch : m_scope.read<BranchesNotifier>().branches())
    if (branch.id() == *id) return branch.name();
  return std::nullopt;
}

void HistoryScreen::applyInsets() {
  if (!m_bodyLayout) return;
  // The margins add up to 32 pixels in both cases, so the body keeps the same width and only
  // shifts sideways. They are set on each resize because the window class can change with it.
  if (windowClassOf(this) == WindowClass::compact)
    m_bodyLayout->setContentsMargins(16, 0, 16, 0);
  else
    m_bodyLayout->setContentsMargins(8, 0, 24, 0);
}

void HistoryScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  applyInsets();
}

// Picks the body by the first case that applies: no branch, error, loading, empty, list. The error
// comes before loading because HistoryNotifier keeps it in the view while the next load runs, so
// the retry message stays until an answer is applied.
void HistoryScreen::rebuildBody() {
  if (!m_bodyLayout) return;
  const Translations &translations = m_scope.read<Translations>();
  const BranchesNotifier &branches = m_scope.read<BranchesNotifier>();
  const HistoryView &view = m_scope.read<HistoryNotifier>().value();
  // Until the branches have answered with a value or an error, a missing selection does not yet
  // mean that there is no branch.
  const bool branchesLoading = !branches.value().hasValue() && !branches.value().hasError();
  QWidget *next = nullptr;
  if (!m_scope.read<SelectedBranchNotifier>().value() && !branchesLoading) {
    next = new EmptyState(QStringLiteral("storefront_rounded"),
                          translations.text(TextKey(u"floor.no_branch")),
                          translations.text(TextKey(u"floor.no_branch_body")));
  } else if (view.error) {
    QPointer<HistoryScreen> self(this);
    next =
        new EmptyState(QStringLiteral("cloud_off_rounded"), errorMessage(*view.error, translations),
                       std::nullopt, translations.text(TextKey(u"common.retry")), [self] {
                         if (self) self->m_scope.read<HistoryNotifier>().invalidate();
                       });
  } else if (!view.value || view.loading) {
    // A spinner already on screen is kept, so repeated changes do not restart it. A view that is
    // merely refreshing does not come here, and its list stays visible.
    if (m_shown && m_shown->objectName() == QLatin1String("historyLoading")) return;
    next = centredInBody(new ProgressSpinner);
    next->setObjectName(QStringLiteral("historyLoading"));
  } else if (view.value->items.isEmpty()) {
    std::optional<QString> message;
    // The hint about the period makes sense only when a period narrows the list.
    if (m_scope.read<HistoryFilterNotifier>().value().period != HistoryPeriod::all)
      message = translations.text(TextKey(u"history.empty_period"));
    next = new EmptyState(QStringLiteral("receipt_long_rounded"),
                          translations.text(TextKey(u"history.empty")), message);
  } else {
    const StaffNames names = m_scope.read<StaffNamesNotifier>().value().valueOr({});
    // The list is reused, so this path returns before the replacement below.
    if (HistoryList *list = shownList()) {
      updateList(*list, *view.value, names);
      return;
    }
    HistoryList *list = newList();
    list->setState(*view.value, names);
    next = list;
  }
  // On a new page m_shown is null and deleting it does nothing; otherwise the deleted widget
  // leaves the layout by itself.
  delete m_shown;
  m_shown = next;
  m_bodyLayout->addWidget(m_shown, 1);
}

// The cast gives null both for no body and for one that is not a list, which is how the callers
// tell the cases apart.
HistoryList *HistoryScreen::shownList() const {
  return qobject_cast<HistoryList *>(m_shown);
}

HistoryList *HistoryScreen::newList() {
  const QPointer<HistoryScreen> self(this);
  HistoryList::Actions actions;
  actions.open = [self](const HistoryEntry &entry) {
    if (self) self->openDetail(entry);
  };
  actions.loadMore = [self] {
    if (self) self->loadMore();
  };
  return new HistoryList(m_scope.read<Translations>(), std::move(actions));
}

void HistoryScreen::updateList(HistoryList &list, const HistoryState &state,
                               const StaffNames &names) {
  // The bills still listed keep their rows, and with them the reader's focus; the place in
  // the page is kept through the layout pass that follows.
  QScrollBar *bar = m_scaffold->scrollArea()->verticalScrollBar();
  // The position is read before the list changes and set again on the next turn of the loop, when
  // the scroll range fits the new height. If the list has become shorter, the scroll bar limits
  // the value to its new end. The bar is held in a QPointer because buildScaffold() can delete the
  // page in between.
  const int scroll = bar->value();
  list.setState(state, names);
  const QPointer<QScrollBar> kept(bar);
  QTimer::singleShot(0, this, [kept, scroll] {
    if (kept && kept->value() != scroll) kept->setValue(scroll);
  });
}

QCoro::Task<> HistoryScreen::loadMore() {
  QPointer<HistoryScreen> self(this);
  const bool loaded = co_await m_scope.read<HistoryNotifier>().loadMore();
  // A page dropped because the list was replaced also counts as loaded, so the toast appears only
  // for a real failure.
  if (!self || loaded) co_return;
  showToast(this, m_scope.read<Translations>().text(TextKey(u"errors.generic")), true);
}

QCoro::Task<> HistoryScreen::pullRefresh() {
  // Only the refresh of the bills is awaited; new names reach the body through their own changed
  // signal.
  m_scope.read<StaffNamesNotifier>().invalidate();
  co_await refreshWithToast(this, m_scope.read<Translations>(),
                            m_scope.read<HistoryNotifier>().refresh());
}

void HistoryScreen::openDetail(const HistoryEntry &entry) {
  const Translations &translations = m_scope.read<Translations>();
  const std::optional<AppUser> &user = m_scope.read<CurrentUserNotifier>().value();
  // Without a user or the permission, onReopen stays empty and the sheet gets no reopen action.
  const bool canReopen = user && user->hasPermission(Permission::billsReopen);
  const StaffNames names = m_scope.read<StaffNamesNotifier>().value().valueOr({});
  // The lambdas below copy the entry, since a refresh can hand the row another bill while the
  // sheet is open.
  QPointer<HistoryScreen> self(this);
  openAdaptiveSheet(
      this, translations.text(TextKey(u"bill.title"), {{"table", entry.bill().tableName()}}),
      [self, entry, names, canReopen, &translations](ModalSurface &surface) -> QWidget * {
        std::optional<ReopenBillForm::Reopen> onReopen;
        if (canReopen)
          onReopen = [self, entry](QString reason) -> QCoro::Task<bool> {
            // The caller expects a task even when the screen is gone, so a small coroutine that
            // ends at once reports false.
            if (!self) return []() -> QCoro::Task<bool> { co_return false; }();
            return self->reopenFromHistory(entry, std::move(reason));
          };
        QPointer<ModalSurface> sheet(&surface);
        auto *detail =
            new HistoryDetailSheet(entry, names, translations, std::move(onReopen), [sheet] {
              if (sheet) sheet->close(QVariant(true));
            });
        return detail;
      });
}

// Entry and reason are taken by value so that they live in the coroutine frame while the server
// answers.
QCoro::Task<bool> HistoryScreen::reopenFromHistory(HistoryEntry entry, QString reason) {
  QPointer<HistoryScreen> self(this);
  StateScope &scope = m_scope;
  const Result<Bill> reopened =
      co_await scope.read<SessionsRepository>().reopenSession(entry.bill().id(), reason);
  if (!self) co_return false;
  if (const AppError *error = reopened.error()) {
    showToast(this, errorMessage(*error, scope.read<Translations>()), true);
    co_return false;
  }
  // The list stays visible, marked as refreshing, until the new load replaces it.
  scope.read<HistoryNotifier>().invalidate();
  // The branch comes from the bill and not from the selection, which may have changed during the
  // wait.
  scope.read<TableDataLinks>().tablesChanged(entry.bill().branchId());
  showToast(this, scope.read<Translations>().text(TextKey(u"bill.reopened")));
  co_return true;
}

QCoro::Task<> HistoryScreen::pickCustomRange() {
  const Translations &translations = m_scope.read<Translations>();
  // This is the clock HistoryNotifier computes its range with, so both agree on which day is
  // today.
  const QDate today = m_scope.read<HistoryClock>().now().date();
  const HistoryFilter filter = m_scope.read<HistoryFilterNotifier>().value();
  std::optional<DayRange> initial;
  // A filter with only a first day opens the picker on that single day.
  if (filter.from) initial = DayRange(*filter.from, filter.to.value_or(*filter.from));
  QPointer<HistoryScreen> self(this);
  const std::optional<QVariant> chosen = co_await showAdaptiveSheet(
      this, translations.text(TextKey(u"history.custom")),
      [today, initial, &translations](ModalSurface &surface) -> QWidget * {
        auto *picker =
            new DateRangePicker(DateRangePicker::threeYearsBefore(today), today, initial,
                                translations.text(TextKey(u"history.custom_pick")), translations);
        QPointer<ModalSurface> sheet(&surface);
        QObject::connect(picker, &DateRangePicker::saved, picker, [sheet](DayRange days) {
          // The two days travel through the QVariant as a list, which is unpacked again after the
          // wait.
          if (sheet) sheet->close(QVariant::fromValue(QList<QDate>{days.first, days.second}));
        });
        return picker;
      });
  if (!self || !chosen) co_return;
  const QList<QDate> days = chosen->value<QList<QDate>>();
  // A result of another type converts to an empty list, and the size check then leaves the filter
  // as it was. Otherwise setting the filter is enough: its changed signal marks the chip and
  // starts the new load.
  if (days.size() == 2) m_scope.read<HistoryFilterNotifier>().setCustom(days[0], days[1]);
}
