/*
 * Assembles the kitchen page and keeps it in step with the notifiers it listens to. buildPage
 * creates the widgets and runs again when the language changes or the branch picker has to appear
 * or go; showState and showMute only refresh what is there. Tickets, clock and station all lead to
 * showState, which picks the board or a placeholder. User actions go the other way, into the
 * notifiers or markKitchenItems. Show and hide events switch the wake lock.
 */
#include "features/kitchen/kitchen_screen.h"

#include "core/api/error_message.h"
#include "core/audio/mute_notifier.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/empty_state.h"
#include "design/glass_icon_button.h"
#include "design/loading_view.h"
#include "design/page_scaffold.h"
#include "design/segmented_control.h"
#include "design/window_class.h"
#include "features/branches/branches_notifier.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/floor/branch_picker_button.h"
#include "features/floor/clock_notifier.h"
#include "features/kitchen/kitchen_board.h"
#include "features/kitchen/kitchen_station_notifier.h"
#include "features/kitchen/kitchen_tickets_notifier.h"
#include "features/kitchen/mark_kitchen_items.h"
#include "features/kitchen/screen_wake.h"
#include "shell/refresh_with_toast.h"

#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
constexpr int kStationControlWidth = 420;
constexpr int kMuteSize = 48;
const QString kAll = QStringLiteral("all");
}  // namespace

KitchenScreen::KitchenScreen(StateScope &scope, QWidget *parent)
    : KitWidget(parent),
      m_scope(scope),
      m_tickets(scope.read<KitchenTicketsNotifier>()),
      m_keepAwake(scope.read<ScreenWake>()) {
  setObjectName(QStringLiteral("KitchenRoute"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // Has to run before the listeners are set up, because showState and showMute use the page's
  // widgets without checking them.
  buildPage();
  listen(m_tickets, this, [this](const auto &) { showState(); });
  // The clock is listened to because ticket ages depend on the current time, even when no ticket
  // has changed.
  listen(scope.read<ClockNotifier>(), this, [this](const auto &) { showState(); });
  listen(scope.read<KitchenStationNotifier>(), this, [this](const auto &) { showState(); });
  listen(scope.read<KitchenMuteNotifier>(), this, [this](const auto &) { showMute(); });
  connect(&scope.read<Translations>(), &Translations::changed, this, [this] { buildPage(); });
  listen(scope.read<BranchesNotifier>(), this, [this](const auto &) {
    // Rebuilds only when the count crosses two: going from one branch to two adds the picker,
    // while going from two to three leaves the page alone.
    if (severalBranches() != m_pickerShown) buildPage();
  });
  // The desktop's pull-to-refresh.
  auto *reload = new QShortcut(QKeySequence::Refresh, this);
  connect(reload, &QShortcut::activated, this,
          [this] { refreshWithToast(this, m_scope.read<Translations>(), m_tickets.refresh()); });
}

void KitchenScreen::buildPage() {
  const Translations &translations = m_scope.read<Translations>();
  // The old page is hidden at once, so it takes no room in the layout, and deleted later, because
  // the call may come from a signal that is still being delivered.
  if (m_scaffold) {
    m_scaffold->hide();
    m_scaffold->deleteLater();
  }

  m_mute = new GlassIconButton(QString(), QString(), nullptr, kMuteSize);
  m_mute->setObjectName(QStringLiteral("mute"));
  // Reads the mute value at the moment of the tap and only sets the notifier; the icon follows
  // through the listener that calls showMute.
  connect(m_mute, &Pressable::tapped, this, [this] {
    KitchenMuteNotifier &mute = m_scope.read<KitchenMuteNotifier>();
    mute.setMuted(!mute.value());
  });

  m_stations = new SegmentedControl(
      {{kAll, translations.text(TextKey(u"kitchen.station_all"))},
       {QStringLiteral("kitchen"), translations.text(TextKey(u"kitchen.station_kitchen"))},
       {QStringLiteral("bar"), translations.text(TextKey(u"kitchen.station_bar"))}},
      kAll);
  m_stations->setObjectName(QStringLiteral("stations"));
  m_stations->setMaximumWidth(kStationControlWidth);
  connect(m_stations, &SegmentedControl::changed, this, [this](const QString &value) {
    KitchenStationNotifier &station = m_scope.read<KitchenStationNotifier>();
    // "all" is not a station name, so it is turned into an empty optional before parseStation
    // could see it.
    station.setStation(value == kAll ? std::nullopt : std::optional(parseStation(value)));
  });
  auto *under = new QWidget;
  auto *underLayout = new QHBoxLayout(under);
  underLayout->setContentsMargins(0, 0, 0, 0);
  underLayout->addWidget(m_stations, 1);
  underLayout->addStretch(0);

  m_body = new QWidget;
  m_body->setObjectName(QStringLiteral("kitchenBody"));
  m_bodyLayout = new QVBoxLayout(m_body);
  m_bodyLayout->setSpacing(0);
  // The board's callback checks this pointer, so a move reported after the screen is gone is
  // dropped.
  const QPointer<KitchenScreen> self(this);
  m_board = new KitchenBoard(
      translations,
      [self, &scope = m_scope](QList<QString> ids, PrepStatus status) {
        if (self) markKitchenItems(scope, self, std::move(ids), status);
      },
      m_body);
  m_bodyLayout->addWidget(m_board);
  // The previous placeholder sits in the old page's body and goes with it, so showState must not
  // handle it again.
  m_placeholder = nullptr;

  PageScaffoldFields fields;
  fields.title = translations.text(TextKey(u"kitchen.title"));
  fields.actions = {m_mute};
  // Remembers which form of the page was built, for the branch listener to compare against. The
  // picker pointer is cleared first since the old picker belongs to the page being replaced.
  m_pickerShown = severalBranches();
  m_branchPicker = nullptr;
  if (m_pickerShown) {
    m_branchPicker = new BranchPickerButton(m_scope.read<BranchesNotifier>(),
                                            m_scope.read<SelectedBranchNotifier>(), translations);
    m_branchPicker->setObjectName(QStringLiteral("branchPicker"));
    fields.toolbar = m_branchPicker;
  }
  fields.onRefresh = [this] {
    return refreshWithToast(this, m_scope.read<Translations>(), m_tickets.refresh());
  };
  fields.headerBottom = under;
  fields.slivers = {m_body};
  fields.limitWidth = false;
  m_scaffold = new PageScaffold(std::move(fields), this);
  layout()->addWidget(m_scaffold);
  // The refresh calls come after m_scaffold is set, since showState writes the subtitle into it.
  // They also fill in the mute icon and station, which the new controls were created without.
  setBodyInsets();
  showMute();
  showState();
  m_board->flush();
}

bool KitchenScreen::severalBranches() const {
  return m_scope.read<BranchesNotifier>().branches().size() >= 2;
}

// Needs m_bodyLayout, which buildPage creates. It is repeated on each resize because the page
// padding is taken from the widget's current state.
void KitchenScreen::setBodyInsets() {
  const QMarginsF pad = pagePadding(this);
  m_bodyLayout->setContentsMargins(int(pad.left()), 12, int(pad.right()), 0);
}

void KitchenScreen::showMute() {
  const Translations &translations = m_scope.read<Translations>();
  const bool muted = m_scope.read<KitchenMuteNotifier>().value();
  m_mute->setIcon(muted ? QStringLiteral("volume_off_rounded")
                        : QStringLiteral("volume_up_rounded"));
  m_mute->setTooltipText(muted ? translations.text(TextKey(u"kitchen.unmute"))
                               : translations.text(TextKey(u"kitchen.mute")));
}

// Brings the whole page in line with the notifiers and can be called any number of times. The
// placeholder is thrown away and made anew on each call, while the board is kept and handed fresh
// data.
void KitchenScreen::showState() {
  const Translations &translations = m_scope.read<Translations>();
  const std::optional<Station> station = m_scope.read<KitchenStationNotifier>().value();
  m_stations->setSelected(station ? enumValueName(*station) : kAll);

  const AsyncValue<QList<KitchenTicket>> &state = m_tickets.value();
  const QList<KitchenTicket> tickets = state.valueOr({});
  std::optional<QString> subtitle;
  if (!tickets.isEmpty()) {
    // Counts live lines only: two tickets with three and two lines, one of them cancelled, give 2
    // tickets and 4 items.
    qsizetype lines = 0;
    for (const KitchenTicket &ticket : tickets)
      for (const KitchenItem &item : ticket.items()) lines += item.cancelled() ? 0 : 1;
    subtitle = translations.text(TextKey(u"kitchen.summary"),
                                 {{QStringLiteral("tickets"), QString::number(tickets.size())},
                                  {QStringLiteral("items"), QString::number(lines)}});
  }
  m_scaffold->setSubtitle(subtitle);

  // Deletion is deferred because the retry button lives inside the placeholder and its own tap may
  // be what led here.
  if (m_placeholder) {
    m_placeholder->hide();
    m_placeholder->deleteLater();
  }
  m_placeholder = nullptr;
  QWidget *placeholder = nullptr;
  // The order matters: an error is shown before loading, and the empty message appears only when
  // neither applies, so a board still loading is not called empty.
  if (const std::optional<AppError> &error = state.error()) {
    const QPointer<KitchenScreen> self(this);
    auto *failed =
        new EmptyState(QStringLiteral("cloud_off_rounded"), errorMessage(*error, translations),
                       std::nullopt, translations.text(TextKey(u"common.retry")), [self] {
                         if (self) self->m_tickets.invalidate();
                       });
    placeholder = failed;
  } else if (state.isLoading()) {
    placeholder = new LoadingView;
  } else if (tickets.isEmpty()) {
    placeholder = new EmptyState(QStringLiteral("soup_kitchen_rounded"),
                                 translations.text(TextKey(u"kitchen.empty")),
                                 translations.text(TextKey(u"kitchen.empty_body")));
  }
  m_board->setVisible(!placeholder);
  // Behind a placeholder the board is hidden and given no tickets. The last argument is true only
  // while all stations are shown together.
  m_board->setTickets(placeholder ? QList<KitchenTicket>{} : tickets,
                      m_scope.read<ClockNotifier>().value(), !station.has_value());
  // The minimum height is half the screen but at least 240: a height of 700 gives 350, and one of
  // 400 gives 240.
  if (placeholder) {
    placeholder->setObjectName(QStringLiteral("kitchenPlaceholder"));
    // The empty and error states sit in the visible middle of the page.
    placeholder->setMinimumHeight(std::max(240, height() / 2));
    m_bodyLayout->addWidget(placeholder);
    m_placeholder = placeholder;
  }
}

// The cast gives null for the loading view as well as for no placeholder, so only the empty and
// error states are returned.
EmptyState *KitchenScreen::emptyState() const {
  return qobject_cast<EmptyState *>(m_placeholder.data());
}

void KitchenScreen::showEvent(QShowEvent *event) {
  KitWidget::showEvent(event);
  m_keepAwake.setActive(true);
}

// isVisibleTo leaves the window's own state out of account: it is false when a tab switch hides
// the screen and true when only the window is minimised.
void KitchenScreen::hideEvent(QHideEvent *event) {
  KitWidget::hideEvent(event);
  // Hidden by another tab of the shell; a minimised window keeps the lock.
  if (!isVisibleTo(window())) m_keepAwake.setActive(false);
}

void KitchenScreen::resizeEvent(QResizeEvent *event) {
  KitWidget::resizeEvent(event);
  setBodyInsets();
}
