/*
 * Shows one table's bill page: a header, and below it one of five bodies for loading, error, no
 * bill, the last closed bill or the open bill with its payment panel. Every watched notifier leads
 * to refresh, which works out the rights, picks the bill and body, and lets showBody either update
 * the open layout in place or rebuild it. Row signals start coroutines that ask in a sheet, call
 * the notifier and report in a toast; the changed bill comes back through refresh. These
 * coroutines check after each wait that the page still exists.
 */
#include "features/bill/bill_screen.h"

#include "core/auth/current_user_notifier.h"
#include "core/i18n/local_digits.h"
#include "core/i18n/skeleton_date_format.h"
#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/state/state_scope.h"
#include "design/adaptive_sheet.h"
#include "design/empty_state.h"
#include "design/glass_back_button.h"
#include "design/glass_button.h"
#include "design/loading_view.h"
#include "design/modal_surface.h"
#include "design/pill_badge.h"
#include "design/reading_tab_order.h"
#include "design/toast.h"
#include "design/window_class.h"
#include "features/bill/adjust_dialog.h"
#include "features/bill/bill_blocks.h"
#include "features/bill/bill_error_text.h"
#include "features/bill/bill_family.h"
#include "features/bill/bill_item_list.h"
#include "features/bill/bill_notifier.h"
#include "features/bill/cancel_item_sheet.h"
#include "features/bill/last_closed_bill_card.h"
#include "features/bill/last_closed_bill_notifier.h"
#include "features/bill/payment_panel.h"
#include "features/floor/clock_notifier.h"
#include "features/settings/business_settings_notifier.h"
#include "shell/pushed_page_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Width of the payment panel in the expanded layout; the lines take the rest.
constexpr int kPanelWidth = 380;

// Gives a finished "false" as a task, so the reopen callback can answer without being a coroutine
// itself.
QCoro::Task<bool> notShown() {
  co_return false;
}

// The scroll area takes ownership of the content and fits it to its own width, which is why no
// horizontal bar is needed.
QScrollArea *scrollOf(QWidget *content) {
  auto *scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setWidget(content);
  content->setAutoFillBackground(false);  // setWidget turns it on; the page shows through
  return scroll;
}
}  // namespace

// The fixed frame is built once: top row, title, info row and an empty body layout. Later
// refreshes change texts and refill m_info and m_body, so those two layouts must stay in place for
// the life of the page.
BillScreen::BillScreen(StateScope &scope, BillRouteArgs args, QWidget *parent)
    : KitWidget(parent),
      m_scope(scope),
      m_args(std::move(args)),
      m_translations(scope.read<Translations>()),
      m_bill(scope.read<BillFamily>().of(m_args.tableId)),
      m_lastClosed(scope.read<LastClosedBillFamily>().watch(m_args.tableId)),
      m_user(scope.read<CurrentUserNotifier>()),
      m_settings(scope.read<BusinessSettingsNotifier>()),
      m_clock(scope.read<ClockNotifier>()) {
  followReadingOrder(this);
  const Translations &t = m_translations;
  QVBoxLayout *column = framePushedPage(this, scope);
  auto *page = new QVBoxLayout;
  page->setContentsMargins(16, 16, 16, 0);
  page->setSpacing(0);
  column->addLayout(page, 1);

  auto *top = new QHBoxLayout;
  m_back = new GlassBackButton(t.text(TextKey(u"common.back")));
  m_back->setObjectName(QStringLiteral("back"));
  connect(m_back, &Pressable::tapped, this, [this] { goBack(); });
  top->addWidget(m_back);
  top->addStretch(1);
  m_addOrder = new GlassButton(t.text(TextKey(u"bill.add_order")), GlassButtonVariant::glass);
  m_addOrder->setObjectName(QStringLiteral("add-order"));
  m_addOrder->setIcon(QStringLiteral("add_rounded"));
  connect(m_addOrder, &Pressable::tapped, this, [this] { openOrderFromBill(); });
  top->addWidget(m_addOrder);
  page->addLayout(top);
  page->addWidget(bill_blocks::gap(8));

  m_title = new ThemedLabel({}, TextRole::headlineSmall, &GlassPalette::text);
  m_title->setElided(true);
  m_title->setObjectName(QStringLiteral("title"));
  page->addWidget(m_title);
  m_info = new QHBoxLayout;
  m_info->setSpacing(8);
  page->addLayout(m_info);
  page->addWidget(bill_blocks::gap(16));
  m_body = new QVBoxLayout;
  m_body->setContentsMargins(0, 0, 0, 0);
  page->addLayout(m_body, 1);

  // The sources are handled alike: a change in any of them runs the full refresh, and showBody
  // decides how little has to be redone. The clock is among them so the minutes in the header move
  // on.
  for (NotifierBase *source : std::initializer_list<NotifierBase *>{&m_bill, m_lastClosed.get(),
                                                                    &m_user, &m_settings, &m_clock})
    connect(source, &NotifierBase::changed, this, [this] { refresh(); });
  // The notifiers may already hold values and need not signal again, so the first state is drawn
  // here.
  refresh();
}

BillScreen::~BillScreen() = default;

PaymentPanel *BillScreen::paymentPanel() const {
  return m_panel;
}

void BillScreen::resizeEvent(QResizeEvent *event) {
  KitWidget::resizeEvent(event);
  // Only crossing into another window class changes the layout; other resizes are left to the
  // layouts. m_shownClass is empty until the first body is shown, so earlier resize events are
  // ignored.
  if (m_shownClass && windowClassOf(this) != *m_shownClass) refresh();
}

void BillScreen::kitChanged() {
  KitWidget::kitChanged();
  m_restyle = true;  // colours come again; an open bill's panel keeps its input
  refresh();
}

void BillScreen::refresh() {
  // Rights are worked out anew each time, since both the user and the business settings are
  // watched. The handlers below read them from m_rights.
  m_rights = BillRights::of(m_user.value(), m_settings.settings().bills());
  const auto &state = m_bill.value();
  const std::optional<Bill> open = m_bill.heldBill();
  const std::optional<Bill> &closed = m_lastClosed->value();
  std::optional<Bill> header = open;
  // The closed bill heads the page only once the state has a value, meaning the table is known to
  // be free. During a first load the info row stays empty.
  if (!header && state.hasValue()) header = closed;
  refreshHeader(header);

  // The order matters: a held bill wins over everything else, so it stays on screen whatever else
  // the state reports. The closed bill and the empty page need a loaded answer, then an error is
  // shown, and loading is what remains.
  if (open)
    showBody(Body::open, open);
  else if (state.hasValue() && closed)
    showBody(Body::closed, closed);
  else if (state.hasValue())
    showBody(Body::none, std::nullopt);
  else if (state.hasError())
    showBody(Body::error, std::nullopt);
  else
    showBody(Body::loading, std::nullopt);
}

void BillScreen::refreshHeader(const std::optional<Bill> &headerBill) {
  const Translations &t = m_translations;
  m_addOrder->setVisible(m_bill.heldBill().has_value());
  m_title->setText(t.text(TextKey(u"bill.title"),
                          {{QStringLiteral("table"), m_args.tableName.value_or(QString())}}));
  // The info row is rebuilt each time, so it has to be emptied even when there is no bill to
  // describe.
  bill_blocks::clear(m_info);
  if (!headerBill) return;
  const QDateTime opened = headerBill->openedAt().toLocal().toQDateTime();
  // Until the clock notifier has a valid time, the system time stands in for it.
  const QDateTime now = m_clock.value().isValid() ? m_clock.value() : QDateTime::currentDateTime();
  // Whole minutes, rounded down: 479 seconds give 7. An opening time ahead of this device's clock
  // would give a negative count and is shown as 0.
  const qint64 minutes = std::max<qint64>(0, opened.secsTo(now) / 60);
  QStringList parts{t.text(TextKey(u"bill.opened"),
                           {{QStringLiteral("time"), formatSkeleton(opened, u"Hm", t.locale())},
                            {QStringLiteral("min"), QString::number(minutes)}})};
  // A missing guest count and a count of zero are treated alike: neither is mentioned.
  if (headerBill->guestCount().value_or(0) > 0)
    parts << t.text(TextKey(u"bill.guests"),
                    {{QStringLiteral("n"), QString::number(*headerBill->guestCount())}});
  QLabel *info = bill_blocks::text(parts.join(inlineSeparator(t.locale())), TextRole::bodyMedium,
                                   &GlassPalette::textSecondary);
  info->setObjectName(QStringLiteral("info"));
  m_info->addWidget(info, 1);
  // Only closed and voided bills get a pill; an open bill has none.
  if (headerBill->status() == BillStatus::closed) {
    auto *pill = new PillBadge(t.text(TextKey(u"bill.status_closed")),
                               glass().readable(bill_blocks::kGreen));
    pill->setObjectName(QStringLiteral("status"));
    m_info->addWidget(pill);
  } else if (headerBill->status() == BillStatus::voided) {
    auto *pill = new PillBadge(t.text(TextKey(u"bill.status_void")), &GlassPalette::textSecondary);
    pill->setObjectName(QStringLiteral("status"));
    m_info->addWidget(pill);
  }
}

// Makes a new list wired to this page's handlers; the caller puts it into a layout. Rights are a
// parameter rather than m_rights because a closed bill passes none.
QWidget *BillScreen::itemList(const Bill &bill, const BillRights &rights) {
  auto *list = new BillItemList(m_translations, bill, rights.canCancel, rights.allowDiscount,
                                rights.allowComp);
  list->setObjectName(QStringLiteral("lines"));
  connect(list, &BillItemList::cancelRequested, this,
          [this](const BillItem &item) { cancelItem(item); });
  connect(list, &BillItemList::adjustRequested, this,
          [this](const BillItem &item) { adjustItem(item); });
  connect(list, &BillItemList::serveRequested, this,
          [this](const BillItem &item) { serveBillLine(item); });
  return list;
}

// Brings the body area to the given state and does as little as it can, because a rebuild loses
// what was typed. The bill must be present for Body::open and Body::closed; the other bodies
// ignore it.
void BillScreen::showBody(Body body, const std::optional<Bill> &bill) {
  const WindowClass windowClass = windowClassOf(this);
  const bool expanded = windowClass == WindowClass::expanded;
  if (body == Body::open && m_shown == Body::open && m_shownClass == windowClass && m_panel) {
    // Same layout: only the lines and the panel's bill change; the panel keeps its input.
    if (expanded && m_sideList) {
      // Clearing removes the stretch along with the old list, so it is added again to keep a short
      // list at the top.
      bill_blocks::clear(m_sideList);
      m_sideList->addWidget(itemList(*bill, m_rights));
      m_sideList->addStretch(1);
    } else if (!expanded) {
      m_panel->setItemList(itemList(*bill, m_rights));
    }
    m_panel->setRights(m_rights);
    m_panel->setBill(*bill);
    return;
  }
  // The right to reopen is compared as well as the bill, because the card is built with it and
  // cannot be left standing when it changes.
  const bool sameClosed =
      body == Body::closed && m_closedBill == bill && m_closedCanReopen == m_rights.canReopen;
  // A closed bill stays as it is while nothing about it changed: its reopen form keeps its text.
  if (body == m_shown && body != Body::open && m_shownClass == windowClass &&
      (body != Body::closed || sameClosed) && !m_restyle)
    return;
  m_restyle = false;
  // Kept for the comparison on the next call, and emptied for other bodies so that an old bill
  // cannot match later.
  m_closedBill = body == Body::closed ? bill : std::nullopt;
  m_closedCanReopen = m_rights.canReopen;
  bill_blocks::clear(m_body);
  // Clearing has already scheduled the panel for deletion. The pointer must be dropped, since the
  // in-place update and toast both use it when it is set.
  m_panel = nullptr;
  m_shown = body;
  m_shownClass = windowClass;
  const Translations &t = m_translations;
  switch (body) {
    case Body::loading:
      m_body->addWidget(new ProgressSpinner, 1, Qt::AlignCenter);
      break;
    case Body::error: {
      // Reading the error without a check relies on refresh choosing this body only when the state
      // has one.
      auto *error = EmptyState::forError(billErrorText(*m_bill.value().error(), t), t,
                                         [this] { m_bill.invalidate(); });
      error->setObjectName(QStringLiteral("error"));
      m_body->addWidget(error, 1);
      break;
    }
    case Body::none: {
      auto *empty =
          new EmptyState(QStringLiteral("check_circle_rounded"), t.text(TextKey(u"bill.none")),
                         t.text(TextKey(u"bill.none_body")));
      empty->setObjectName(QStringLiteral("none"));
      m_body->addWidget(empty, 1);
      break;
    }
    case Body::closed: {
      auto *content = new QWidget;
      auto *column = new QVBoxLayout(content);
      column->setContentsMargins(0, 0, 0, 0);
      column->setSpacing(0);
      // With empty rights the lines can be neither cancelled nor adjusted; a ready line can still
      // be served, which markServed allows for.
      column->addWidget(itemList(*bill, BillRights{}));
      column->addWidget(bill_blocks::gap(16));
      // The id is copied into the callback, because the bill is a reference that ends with this
      // call while the card lives on.
      const QString sessionId = bill->id();
      auto *card = new LastClosedBillCard(
          t, *bill, m_rights.canReopen,
          [self = QPointer<BillScreen>(this), sessionId](QString reason) -> QCoro::Task<bool> {
            if (!self) return notShown();
            return self->reopenFromBill(sessionId, std::move(reason));
          });
      card->setObjectName(QStringLiteral("last-closed"));
      column->addWidget(card);
      column->addWidget(bill_blocks::gap(16));
      column->addStretch(1);
      m_body->addWidget(scrollOf(content), 1);
      break;
    }
    case Body::open: {
      // A new panel starts without input, so this is reached only when the body or the window
      // class changes, or when no panel exists yet.
      m_panel = new PaymentPanel(m_scope, m_args.tableId);
      m_panel->setObjectName(QStringLiteral("payment"));
      connect(m_panel, &PaymentPanel::billClosed, this, [this] { returnToFirstRoute(); });
      m_panel->setRights(m_rights);
      m_panel->setBill(*bill);
      // Wide windows scroll the lines beside a panel of fixed width; narrower ones hand the list
      // to the panel, which then fills the body. The in-place update above must follow the same
      // split.
      if (expanded) {
        auto *row = new QHBoxLayout;
        row->setSpacing(16);
        auto *content = new QWidget;
        m_sideList = new QVBoxLayout(content);
        m_sideList->setContentsMargins(0, 0, 0, 0);
        m_sideList->addWidget(itemList(*bill, m_rights));
        m_sideList->addStretch(1);
        row->addWidget(scrollOf(content), 1);
        m_panel->setFixedWidth(kPanelWidth);
        row->addWidget(m_panel);
        m_body->addLayout(row, 1);
      } else {
        m_panel->setItemList(itemList(*bill, m_rights));
        m_body->addWidget(m_panel, 1);
      }
      break;
    }
  }
}

void BillScreen::goBack() {
  if (Navigator *navigator = Navigator::of(this)) navigator->pop();
}

void BillScreen::openOrderFromBill() {
  Navigator *navigator = Navigator::of(this);
  if (!navigator) return;
  const QList<AppRoute> stack = navigator->stack();
  // The last entry is this page and the one before it lies directly below: in a stack of three,
  // index 1 is looked at. If that is the order page, going back reaches it, where a push would put
  // a second one on top.
  if (stack.size() >= 2 && stack[stack.size() - 2] == AppRoute::OrderRoute) {
    navigator->pop();
    return;
  }
  const std::optional<Bill> open = m_bill.heldBill();
  navigator->push(AppRoute::OrderRoute,
                  OrderRouteArgs{m_args.tableId, m_args.tableName,
                                 open ? std::optional<QString>(open->branchId()) : std::nullopt});
}

void BillScreen::returnToFirstRoute() {
  // Later, so the page is not taken down inside its own panel's answer.
  // The order screen below keeps its unsent cart: it is not asked, and nothing is cleared.
  if (QPointer<Navigator> navigator = Navigator::of(this))
    QTimer::singleShot(0, navigator, [navigator] {
      if (navigator) navigator->popToFirst();
    });
}

void BillScreen::toast(const QString &message, bool error) {
  // With an open bill the toast is tied to the payment panel, otherwise to the page itself.
  showToast(m_panel ? static_cast<QWidget *>(m_panel) : this, message, error);
}

// Asks for comp or discount, then for the reason and value, then sends the request. The item is
// taken by value because the list that signalled it may be replaced while a sheet is open.
QCoro::Task<> BillScreen::adjustItem(BillItem item) {
  const QPointer<BillScreen> shown(this);
  const Translations &t = m_translations;
  // Rights and reasons are copied up front, so a refresh during the wait does not change the
  // choices of a running dialogue.
  const BillRights rights = m_rights;
  const QList<QString> reasons = m_settings.settings().bills().reasons();
  // Tasks are built outside the await: GCC 12 destroys temporaries of a co_await twice.
  QCoro::Task<std::optional<QVariant>> sheet =
      showAdaptiveSheet(this, item.productName(), [&t, rights](ModalSurface &surface) -> QWidget * {
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        if (rights.allowComp) {
          auto *comp = new GlassButton(t.text(TextKey(u"bill.comp")), GlassButtonVariant::glass);
          comp->setObjectName(QStringLiteral("choice-comp"));
          comp->setIcon(QStringLiteral("card_giftcard_rounded"));
          comp->setExpand(true);
          // The surface is the context of the connection, and the string it closes with comes back
          // below as the choice.
          QObject::connect(comp, &Pressable::tapped, &surface,
                           [&surface] { surface.close(QStringLiteral("comp")); });
          column->addWidget(comp);
        }
        if (rights.allowDiscount) {
          auto *discount =
              new GlassButton(t.text(TextKey(u"bill.discount")), GlassButtonVariant::glass);
          discount->setObjectName(QStringLiteral("choice-discount"));
          discount->setIcon(QStringLiteral("percent_rounded"));
          discount->setExpand(true);
          QObject::connect(discount, &Pressable::tapped, &surface,
                           [&surface] { surface.close(QStringLiteral("discount")); });
          column->addWidget(discount);
        }
        return content;
      });
  const std::optional<QVariant> choice = co_await std::move(sheet);
  // Both ways of stopping are silent: the page has gone, or the sheet was dismissed.
  if (!shown || !choice) co_return;
  const bool comp = choice->toString() == QLatin1String("comp");
  const TextArgs name{{QStringLiteral("name"), item.productName()}};
  // Only a discount asks for a value; a comp needs just the reason.
  QCoro::Task<std::optional<AdjustResult>> ask = AdjustDialog::ask(
      this, t, t.text(comp ? TextKey(u"bill.comp_item") : TextKey(u"bill.discount_item"), name),
      t.text(comp ? TextKey(u"bill.comp") : TextKey(u"bill.discount")), reasons, !comp);
  const std::optional<AdjustResult> answer = co_await std::move(ask);
  if (!shown || !answer) co_return;
  // Taken before the request so that nothing is read through the page while its answer is awaited.
  BillNotifier &bill = m_bill;
  std::optional<AppError> error;
  if (comp) {
    error = co_await bill.compItem(item.id(), answer->reason);
  } else {
    // The dialog's kind and value are optional, so a discount lacking either ends here without a
    // request.
    if (!answer->kind || !answer->value) co_return;
    error = co_await bill.addDiscount(answer->reason, *answer->kind, *answer->value, item.id());
  }
  // The request may have succeeded all the same; only the toast is skipped when the page has gone.
  if (!shown) co_return;
  if (error)
    toast(billErrorText(*error, t), true);
  else
    toast(t.text(comp ? TextKey(u"bill.comp_done") : TextKey(u"bill.discount_done")), false);
}

// The sheet supplies a reason and a quantity, both passed on as given; dismissing it sends
// nothing. The item is a copy for the same reason as in adjustItem.
QCoro::Task<> BillScreen::cancelItem(BillItem item) {
  const QPointer<BillScreen> shown(this);
  const Translations &t = m_translations;
  const std::optional<CancelChoice> choice = co_await CancelItemSheet::ask(this, t, item);
  if (!shown || !choice) co_return;
  BillNotifier &bill = m_bill;
  const std::optional<AppError> error =
      co_await bill.cancelItem(item.id(), choice->reason, choice->quantity);
  if (!shown) co_return;
  if (error)
    toast(billErrorText(*error, t), true);
  else
    toast(t.text(TextKey(u"bill.cancelled")), false);
}

// Serving asks nothing first: one tap sends the request for a list holding this single line. The
// row changes once markServed has loaded the bill again, not through anything done here.
QCoro::Task<> BillScreen::serveBillLine(BillItem item) {
  const QPointer<BillScreen> shown(this);
  const Translations &t = m_translations;
  BillNotifier &bill = m_bill;
  QList<QString> ids{item.id()};
  const std::optional<AppError> error = co_await bill.markServed(std::move(ids));
  if (!shown) co_return;
  if (error)
    toast(billErrorText(*error, t), true);
  else
    toast(t.text(TextKey(u"kitchen.marked_served")), false);
}

// Called by the closed bill's card, which receives true when the bill was reopened. Both strings
// are taken by value, so they outlast the callback that passed them.
QCoro::Task<bool> BillScreen::reopenFromBill(QString sessionId, QString reason) {
  const QPointer<BillScreen> shown(this);
  const Translations &t = m_translations;
  BillNotifier &bill = m_bill;
  const std::optional<AppError> error = co_await bill.reopen(sessionId, reason);
  // Only the toast depends on the page; the result is returned either way, so the caller gets its
  // answer even after the page has gone.
  if (shown) {
    if (error)
      toast(billErrorText(*error, t), true);
    else
      toast(t.text(TextKey(u"bill.reopened")), false);
  }
  co_return !error;
}
