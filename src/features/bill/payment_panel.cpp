/*
 * Builds and runs the payment side of an open bill, from the amount due to the tap that closes it.
 * Input arrives through setBill(), setRights(), setItemList(), the settings and split-flag
 * notifiers and the text fields, and nearly all of it ends in refresh(), which judges the current
 * draft and redraws. Summary, method, split and difference parts are cleared and rebuilt there,
 * while text fields are built once and just shown or hidden, so typed text survives. Server-side
 * changes go through BillNotifier in coroutines, which must check that the panel still exists
 * after each await. New bill figures reach the panel through setBill() alone.
 */
#include "features/bill/payment_panel.h"

#include "core/config/remote_config_notifier.h"
#include "core/i18n/local_digits.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/flow_layout.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_icon_button.h"
#include "design/glass_surface.h"
#include "design/glass_text_field.h"
#include "design/money_input.h"
#include "design/money_text.h"
#include "design/segmented_control.h"
#include "design/snack_offset_scope.h"
#include "design/toast.h"
#include "features/bill/adjust_dialog.h"
#include "features/bill/bill_blocks.h"
#include "features/bill/bill_error_text.h"
#include "features/bill/bill_family.h"
#include "features/bill/bill_notifier.h"
#include "features/settings/business_settings_notifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Compared with m_selectedMethod to switch the panel between one payment and a list of split
// lines.
const QString kSplitMethod = QStringLiteral("split");
// This and kTip are the values m_overpayChoice can take here. They are handed to
// BillNotifier::close() as they stand and also end the chips' object names, as in
// "overpay-change".
const QString kChange = QStringLiteral("change");
const QString kTip = QStringLiteral("tip");
const QChar kMinus(0x2212);
const QChar kDash(0x2014);
// Given to SnackOffsetScope while the bottom close bar is shown. It is a fixed number, not
// measured, so a change to the bar's height or margins has to be matched here.
constexpr int kBottomBarOffset = 76;

GlassStyle panelStyle() {
  GlassStyle style;
  style.radius = 32;
  style.padding = QMarginsF(24, 24, 24, 24);
  return style;
}

// Wraps a layout in a widget because a layout has no visibility of its own, and refresh() hides
// whole sections. It zeroes the layout's margins, so a caller that wants margins must set them
// after this call.
QWidget *blockOf(QLayout *layout) {
  auto *block = new QWidget;
  block->setLayout(layout);
  layout->setContentsMargins(0, 0, 0, 0);
  return block;
}

// The layout comes back without a parent. The caller has to hand it to a widget or another layout,
// which then owns it.
QVBoxLayout *column(int spacing = 0) {
  auto *layout = new QVBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

// An empty list gives 0. refresh() and closeBill() both compare this sum with the amount due, so
// they agree on what is short or over.
qint64 sumOf(const QList<Payment> &payments) {
  qint64 total = 0;
  for (const Payment &payment : payments) total += payment.amount();
  return total;
}

}  // namespace

// m_bills is looked up with m_tableId, not with the parameter, which has already been moved from.
// That relies on m_tableId being declared before m_bills in the class. Translations, bills and
// settings are kept as references, so what the scope hands out must outlive the panel; the split
// flag is held by shared pointer instead.
PaymentPanel::PaymentPanel(StateScope &scope, QString tableId, QWidget *parent)
    : KitWidget(parent),
      m_scope(scope),
      m_tableId(std::move(tableId)),
      m_translations(scope.read<Translations>()),
      m_bills(scope.read<BillFamily>().of(m_tableId)),
      m_settings(scope.read<BusinessSettingsNotifier>()),
      m_splitFlag(scope.read<RemoteConfigNotifier>().featureFlagNotifier(Feature::splitPayment)) {
  const Translations &t = m_translations;
  auto *outer = column();
  setLayout(outer);

  m_scroll = new QScrollArea;
  m_scroll->setObjectName(QStringLiteral("payment-scroll"));
  // The content follows the viewport's width. With the horizontal bar switched off below, anything
  // wider than the viewport could not be reached.
  m_scroll->setWidgetResizable(true);
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *scrolled = new QWidget;
  m_scroll->viewport()->setAutoFillBackground(false);
  auto *scrolledColumn = column();
  scrolled->setLayout(scrolledColumn);
  // Stays empty in the side layout. refresh() and toast() tell the two layouts apart by whether
  // this slot holds anything, so nothing but the item list and its gap may go in.
  m_listSlot = column();
  scrolledColumn->addLayout(m_listSlot);
  m_surface = new GlassSurface(panelStyle());
  scrolledColumn->addWidget(m_surface);
  // Takes up the spare height, so the surface keeps its own height at the top of a tall viewport.
  scrolledColumn->addStretch(1);
  m_scroll->setWidget(scrolled);
  scrolled->setAutoFillBackground(false);  // setWidget turns it on
  outer->addWidget(m_scroll, 1);

  // The order in which blocks are added is the order on screen. m_summary, m_methods,
  // m_splitEditor and m_difference are slots that refresh() empties and refills; the blocks
  // between them are permanent.
  auto *body = column();
  m_summary = column();
  body->addWidget(blockOf(m_summary));
  m_methods = column();
  body->addWidget(blockOf(m_methods));
  m_splitEditor = column();
  body->addWidget(blockOf(m_splitEditor));

  auto *entry = column();
  auto *entryRow = new QHBoxLayout;
  entryRow->setSpacing(8);
  m_splitAmount =
      new GlassTextField(t.text(TextKey(u"bill.split_amount")), QStringLiteral("payments_rounded"));
  m_splitAmount->setObjectName(QStringLiteral("split-amount"));
  m_splitAmount->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // There is no handler for typing here: the amount is not part of draft() and counts for nothing
  // until addSplitLine() reads it, on submit or through the button.
  connect(m_splitAmount, &GlassTextField::submitted, this, [this] { addSplitLine(); });
  entryRow->addWidget(m_splitAmount, 1);
  auto *addPayment =
      new GlassButton(t.text(TextKey(u"bill.add_payment")), GlassButtonVariant::glass);
  addPayment->setObjectName(QStringLiteral("add-payment"));
  addPayment->setIcon(QStringLiteral("add_rounded"));
  connect(addPayment, &Pressable::tapped, this, [this] { addSplitLine(); });
  entryRow->addWidget(addPayment);
  entry->addLayout(entryRow);
  m_splitErrorLabel =
      bill_blocks::text({}, TextRole::bodySmall, bill_blocks::readable(bill_blocks::kRed));
  m_splitErrorLabel->setObjectName(QStringLiteral("split-error"));
  entry->addWidget(m_splitErrorLabel);
  m_splitEntry = blockOf(entry);
  body->addWidget(m_splitEntry);

  auto *received = column();
  received->addWidget(bill_blocks::gap(12));
  m_received =
      new GlassTextField(t.text(TextKey(u"bill.received")), QStringLiteral("payments_rounded"));
  m_received->setObjectName(QStringLiteral("received"));
  m_received->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // Each edit can change the difference, and with it the short or over choices, so the panel is
  // judged again as the user types. This is why the field itself must never sit in a rebuilt slot.
  connect(m_received, &GlassTextField::changed, this, [this] { refresh(); });
  received->addWidget(m_received);
  m_receivedBlock = blockOf(received);
  body->addWidget(m_receivedBlock);

  m_difference = column(8);
  body->addWidget(blockOf(m_difference));

  auto *customer = column(8);
  customer->addWidget(bill_blocks::gap(4));
  m_customerName =
      new GlassTextField(t.text(TextKey(u"bill.customer_name")), QStringLiteral("person_rounded"));
  m_customerName->setObjectName(QStringLiteral("customer-name"));
  // Phone and note have no such handler; draft() reads their text whenever it is next called, at
  // the latest when the bill is closed.
  connect(m_customerName, &GlassTextField::changed, this, [this] { refresh(); });
  m_customerPhone =
      new GlassTextField(t.text(TextKey(u"bill.customer_phone")), QStringLiteral("phone_rounded"));
  m_customerPhone->setObjectName(QStringLiteral("customer-phone"));
  m_customerPhone->input()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  m_customerNote =
      new GlassTextField(t.text(TextKey(u"bill.customer_note")), QStringLiteral("notes_rounded"));
  m_customerNote->setObjectName(QStringLiteral("customer-note"));
  customer->addWidget(m_customerName);
  customer->addWidget(m_customerPhone);
  customer->addWidget(m_customerNote);
  customer->addWidget(bill_blocks::text(t.text(TextKey(u"bill.on_account_hint")),
                                        TextRole::bodySmall, &GlassPalette::textSecondary));
  m_customerBlock = blockOf(customer);
  body->addWidget(m_customerBlock);

  // Makes one close button for each layout, both leading to closeBill(). The label is left empty
  // because refresh() chooses between closing and voiding.
  const auto makeClose = [this](const QString &name) {
    auto *button = new GlassButton({}, GlassButtonVariant::primary);
    button->setObjectName(name);
    button->setIcon(QStringLiteral("check_rounded"));
    button->setExpand(true);
    button->setLarge(true);
    connect(button, &Pressable::tapped, this, [this] { closeBill(); });
    return button;
  };
  auto *side = column();
  side->addWidget(bill_blocks::gap(16));
  m_closeSide = makeClose(QStringLiteral("close-bill"));
  side->addWidget(m_closeSide);
  m_closeSideBlock = blockOf(side);
  body->addWidget(m_closeSideBlock);
  m_surface->setChild(blockOf(body));

  auto *bar = column();
  bar->setContentsMargins(0, 8, 0, 12);
  m_closeBar = makeClose(QStringLiteral("close-bill-bar"));
  bar->addWidget(m_closeBar);
  m_bottomBar = blockOf(bar);
  // blockOf() has just zeroed the margins, so they are set once more on the wrapped layout.
  m_bottomBar->layout()->setContentsMargins(0, 8, 0, 12);
  // Added to the outer layout, not to the scrolled column, so the button stays in place while the
  // list and the panel scroll.
  outer->addWidget(m_bottomBar);

  // Passing this as context ends the connection with the panel; the notifiers may well live longer
  // than it does.
  connect(&m_settings, &NotifierBase::changed, this, [this] { refresh(); });
  connect(m_splitFlag.get(), &NotifierBase::changed, this, [this] { refresh(); });
  // Runs before setBill() and setRights() can have been called, so refresh() has to cope with a
  // default-constructed bill and default rights.
  refresh();
}

PaymentPanel::~PaymentPanel() = default;

void PaymentPanel::kitChanged() {
  KitWidget::kitChanged();
  refresh();
}

// Split lines, typed text and the chosen method are kept when the bill changes. A new total that
// alters the difference makes refresh() drop an accepted short reason or overpay choice.
void PaymentPanel::setBill(const Bill &bill) {
  m_bill = bill;
  refresh();
}

void PaymentPanel::setRights(const BillRights &rights) {
  // Equal rights change nothing on screen, so the rebuild is skipped.
  if (rights == m_rights) return;
  m_rights = rights;
  refresh();
}

// A null list leaves the slot empty, which selects the side layout. The gap is added together with
// the list, because a gap on its own would already count as stacked. The closing refresh() swaps
// the close buttons and the toast offset.
void PaymentPanel::setItemList(QWidget *list) {
  bill_blocks::clear(m_listSlot);
  if (list) {
    m_listSlot->addWidget(list);
    m_listSlot->addWidget(bill_blocks::gap(16));
  }
  refresh();
}

// Returns a copy by value. Keep it in a named variable before looping over a list taken from it.
BusinessSettings PaymentPanel::settings() const {
  return m_settings.settings();
}

// Gathers the fields as they are at this moment. refresh() and closeBill() both judge this same
// draft, so what the panel shows and what it sends rest on the same input.
PaymentDraft PaymentPanel::draft() const {
  PaymentDraft draft;
  draft.due = m_bill.total();
  draft.options = paymentOptions(settings(), m_splitFlag->value());
  draft.selectedMethod = m_selectedMethod;
  draft.splitLines = m_splitLines;
  draft.receivedText = m_received->text();
  draft.customerName = m_customerName->text();
  draft.customerPhone = m_customerPhone->text();
  draft.customerNote = m_customerNote->text();
  return draft;
}

// The order matters: selections are corrected first because draft() reads them, then the
// difference is worked out, then stale choices are dropped, and only then is checkClose() asked.
// Drawing comes last. It may be called at any time and as often as needed, and handlers of the
// widgets it rebuilds call it too.
void PaymentPanel::refresh() {
  const BusinessSettings current = settings();
  const QList<QString> options = paymentOptions(current, m_splitFlag->value());
  // A method that is no longer offered gives way to the first one that is. With no options at all
  // the old selection stays.
  if (!options.isEmpty() && !options.contains(m_selectedMethod)) m_selectedMethod = options.first();
  if (!current.paymentMethods().isEmpty() && !current.paymentMethods().contains(m_splitMethod))
    m_splitMethod = current.paymentMethods().first();

  const qint64 due = m_bill.total();
  // Used for the split editor and the entry row alike; 0 or less means there is nothing left to
  // split.
  const qint64 remaining = splitRemaining(due, m_splitLines);
  const PaymentDraft now = draft();
  const std::optional<QList<Payment>> payments = buildPayments(now);
  // A draft that can't be turned into payments counts as a difference of 0, so neither a short nor
  // an over block is drawn for it.
  const qint64 difference = payments ? sumOf(*payments) - due : 0;
  // An accepted short reason or overpay choice holds for one exact difference. With 1000 due and
  // payments of 900 the difference is -100; once the payments become 950 it is -50, so a reason
  // given for the 100 is dropped and has to be given again.
  if (difference != m_lastDiff) {
    m_lastDiff = difference;
    m_shortReason.reset();
    m_overpayChoice.reset();
  }
  // Stays at none for a draft without payments. That does not mean the bill may close: closeBill()
  // turns such a draft away first, with its own message.
  CloseNeed need = CloseNeed::none;
  if (payments) {
    need = checkClose(*payments, {due, current.bills().autoWriteoffUpTo(), m_rights.mayWriteoff,
                                  m_shortReason.has_value(), m_overpayChoice});
  }

  const bool stacked = m_listSlot->count() > 0;
  // The condition is the one that shows m_bottomBar further down; the two must stay alike.
  // Otherwise 0 is set, which takes back an earlier offset.
  SnackOffsetScope::set(this, stacked && m_rights.canClose ? kBottomBarOffset : 0);

  bill_blocks::clear(m_summary);
  buildSummary(m_summary);

  // A bill with nothing due needs no method, received amount or customer, yet the close buttons
  // stay, since they depend on the right alone.
  const bool paying = m_rights.canClose && due >= 1;
  bill_blocks::clear(m_methods);
  if (paying && !options.isEmpty()) {
    QList<SegmentedControl::Option> segments;
    for (const QString &option : options)
      segments.append(
          {option, m_translations.text(TextKey::composed(QStringLiteral("bill.") + option))});
    auto *methods = new SegmentedControl(segments, m_selectedMethod);
    methods->setObjectName(QStringLiteral("methods"));
    // The refresh() in here clears the very slot that holds this control, while its signal is
    // still being handled, so nothing after that call may touch the control.
    connect(methods, &SegmentedControl::changed, this, [this](const QString &method) {
      m_selectedMethod = method;
      refresh();
    });
    m_methods->addWidget(methods);
  }

  const bool split = paying && m_selectedMethod == kSplitMethod;
  bill_blocks::clear(m_splitEditor);
  if (split) buildSplitEditor(m_splitEditor, remaining);
  // buildSplitEditor() uses the same test for its method chips, so the amount field and the chips
  // come and go together. Hiding keeps an amount already typed.
  m_splitEntry->setVisible(split && remaining > 0 && m_splitLines.size() < kMaxSplitLines);
  // The label sits inside m_splitEntry, so an error is seen only while that row is visible too.
  m_splitErrorLabel->setVisible(m_splitError.has_value());
  m_splitErrorLabel->setText(m_splitError.value_or(QString()));

  m_receivedBlock->setVisible(paying && m_selectedMethod != kSplitMethod);
  bill_blocks::clear(m_difference);
  if (paying && difference != 0) buildDifference(m_difference, difference, need);
  m_customerBlock->setVisible(paying && needsCustomer(now));

  // The subtotal decides the label, not the total. A bill of 500 comped down to 0 is still closed,
  // while one with a subtotal of 0 is voided. A missing subtotal falls back to the total.
  const qint64 subtotal = m_bill.subtotal().value_or(m_bill.total());
  const QString closeLabel =
      m_translations.text(subtotal != 0 ? TextKey(u"bill.close") : TextKey(u"bill.void"));
  // Both buttons are kept up to date although at most one is visible, so a change of layout needs
  // no extra step. While a close is running neither takes taps.
  for (GlassButton *button : {m_closeSide, m_closeBar}) {
    button->setLabel(closeLabel);
    button->setTapEnabled(!m_busy);
  }
  m_closeSideBlock->setVisible(m_rights.canClose && !stacked);
  m_bottomBar->setVisible(m_rights.canClose && stacked);
}

// Fills the summary from top to bottom: amount due, cancelled items, breakdown, adjustment chips,
// discount button and a closing hint. The rights decide which controls are added, not how the
// figures are shown.
void PaymentPanel::buildSummary(QVBoxLayout *into) {
  const Translations &t = m_translations;
  const Bill &bill = m_bill;
  into->addWidget(bill_blocks::text(t.text(TextKey(u"bill.to_pay")), TextRole::labelLarge,
                                    &GlassPalette::textSecondary));
  auto *due = new MoneyText(bill.total());
  due->setObjectName(QStringLiteral("to-pay"));
  due->setTextStyle(TextRole::displayMedium);
  into->addWidget(due);

  qint64 cancelledCount = 0;
  qint64 cancelledTotal = 0;
  // The count is of bill rows, the amount is of units: one cancelled row with quantity 3 at 200
  // adds 1 to the count and 600 to the amount.
  for (const BillItem &item : bill.items()) {
    if (!item.cancelled()) continue;
    ++cancelledCount;
    cancelledTotal += item.unitPrice() * item.quantity();
  }
  if (cancelledCount > 0) {
    into->addWidget(
        bill_blocks::text(t.text(TextKey(u"bill.cancelled_summary"),
                                 {{QStringLiteral("n"), QString::number(cancelledCount)},
                                  {QStringLiteral("amount"), formatMoney(this, cancelledTotal)}}),
                          TextRole::bodySmall, &GlassPalette::textSecondary));
  }

  // A waived charge gets a row only if the settings have a service percentage, as there is nothing
  // to restore otherwise. A charge already on the bill is shown whatever the settings say now.
  const bool waivedShown = bill.serviceWaived() && settings().bills().servicePct() > 0;
  const bool serviceRow = bill.serviceCharge() > 0 || waivedShown;
  if (bill.compTotal() > 0 || bill.discountTotal() > 0 || bill.serviceCharge() > 0 ||
      bill.serviceWaived()) {
    into->addWidget(bill_blocks::gap(12));
    // Adds one breakdown line. The amount's label takes the given name and the caption the name
    // with "-label", so both can be found by object name. An optional widget goes between them,
    // and the amount never wraps.
    const auto row = [&](const QString &name, const QString &label, const QString &value,
                         QWidget *between = nullptr) {
      auto *line = new QHBoxLayout;
      line->setSpacing(8);
      QLabel *named = bill_blocks::text(label, TextRole::bodyMedium);
      named->setObjectName(name + QStringLiteral("-label"));
      line->addWidget(named, 1);
      if (between) line->addWidget(between);
      QLabel *shown = bill_blocks::text(value, TextRole::bodyMedium);
      shown->setWordWrap(false);
      shown->setObjectName(name);
      shown->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
      line->addWidget(shown);
      into->addLayout(line);
    };
    row(QStringLiteral("subtotal"), t.text(TextKey(u"bill.subtotal")),
        formatMoney(this, bill.subtotal().value_or(bill.total())));
    if (bill.compTotal() > 0)
      row(QStringLiteral("comps"), t.text(TextKey(u"bill.comps")),
          kMinus + formatMoney(this, bill.compTotal()));
    if (bill.discountTotal() > 0)
      row(QStringLiteral("discounts"), t.text(TextKey(u"bill.discounts")),
          kMinus + formatMoney(this, bill.discountTotal()));
    if (serviceRow) {
      GlassButton *toggle = nullptr;
      if (m_rights.canClose) {
        // Copied into the handler, which asks for the opposite of the state this button was drawn
        // for.
        const bool waived = bill.serviceWaived();
        toggle = new GlassButton(
            t.text(waived ? TextKey(u"bill.service_restore") : TextKey(u"bill.service_remove")),
            GlassButtonVariant::ghost);
        toggle->setObjectName(QStringLiteral("service-toggle"));
        connect(toggle, &Pressable::tapped, this, [this, waived] { toggleServiceCharge(!waived); });
      }
      if (bill.serviceWaived()) {
        row(QStringLiteral("service"), t.text(TextKey(u"bill.service_waived")), QString(kDash),
            toggle);
      } else {
        // The percentage comes from the bill, not from the settings, so it belongs to the charge
        // printed beside it even after the settings change.
        row(QStringLiteral("service"),
            t.text(TextKey(u"bill.service_charge"),
                   {{QStringLiteral("pct"), QString::number(bill.servicePct())}}),
            u'+' + formatMoney(this, bill.serviceCharge()), toggle);
      }
    }
  }

  auto *chips = new FlowLayout(4, 4);
  bool anyChip = false;
  for (const Adjustment &adjustment : bill.adjustments()) {
    const bool comp = adjustment.kind() == QLatin1String("comp");
    // Adjustments of other kinds get no chip.
    if (!comp && adjustment.kind() != QLatin1String("discount")) continue;
    // The parts are joined in the order item, kind or percentage, reason. A 10 percent discount on
    // "Tea" with the reason "regular" reads "Tea · %10 · regular", with the amount as the chip's
    // trailing text. An adjustment without an item, or whose item is not on the bill, starts at
    // the second part.
    QStringList parts;
    for (const BillItem &item : bill.items()) {
      if (adjustment.itemId() && item.id() == *adjustment.itemId()) {
        parts << item.productName();
        break;
      }
    }
    if (comp)
      parts << t.text(TextKey(u"bill.comped"));
    else if (adjustment.valueType() == QStringLiteral("percent"))
      parts << u'%' + QString::number(adjustment.value());
    else
      parts << t.text(TextKey(u"bill.discount"));
    if (!adjustment.reason().isEmpty()) parts << adjustment.reason();
    auto *chip = new QWidget;
    chip->setObjectName(QStringLiteral("adjustment-") + adjustment.id());
    auto *chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(0);
    // A long product name gives way; the amount always shows.
    auto *pill = new GlassChip(parts.join(QStringLiteral(" · ")));
    pill->setTrailing(kMinus + formatMoney(this, adjustment.amount()));
    chipRow->addWidget(pill);
    // Taking an adjustment back needs the right for its own kind, and does not depend on the right
    // to close.
    if (comp ? m_rights.allowComp : m_rights.allowDiscount) {
      auto *remove = new GlassIconButton(QStringLiteral("close_rounded"),
                                         t.text(TextKey(u"bill.remove_adjustment")), nullptr, 28);
      remove->setObjectName(QStringLiteral("remove-") + adjustment.id());
      // The handler needs its own copy, because the loop's reference is long gone when the button
      // is tapped.
      const QString id = adjustment.id();
      connect(remove, &Pressable::tapped, this, [this, id] { removeAdjustment(id); });
      chipRow->addWidget(remove);
    }
    chips->addWidget(chip);
    anyChip = true;
  }
  if (anyChip) {
    into->addWidget(bill_blocks::gap(12));
    into->addLayout(chips);
  } else {
    // The layout was never given to a parent, so nothing else would free it.
    delete chips;
  }

  // With a subtotal of 0 there is nothing to take a discount from.
  if (m_rights.allowDiscount && bill.subtotal().value_or(bill.total()) > 0) {
    into->addWidget(bill_blocks::gap(12));
    auto *discount =
        new GlassButton(t.text(TextKey(u"bill.discount_bill")), GlassButtonVariant::glass);
    discount->setObjectName(QStringLiteral("discount-bill"));
    discount->setIcon(QStringLiteral("percent_rounded"));
    connect(discount, &Pressable::tapped, this, [this] { discountBill(); });
    into->addWidget(discount, 0, Qt::AlignLeading);
  }

  if (!m_rights.canClose) {
    into->addWidget(bill_blocks::gap(16));
    QLabel *hint = bill_blocks::text(t.text(TextKey(u"bill.waiter_hint")), TextRole::bodyMedium,
                                     &GlassPalette::textSecondary);
    hint->setObjectName(QStringLiteral("waiter-hint"));
    into->addWidget(hint);
    // The spacing and hints below are for those who can close the bill.
    return;
  }
  into->addWidget(bill_blocks::gap(24));
  // Nothing is due for one of two reasons: adjustments took off a real subtotal, such as 500 less
  // 500, or there was nothing to charge. A missing subtotal counts as the second.
  if (bill.total() == 0) {
    QLabel *hint =
        bill_blocks::text(t.text(bill.subtotal().value_or(0) > 0 ? TextKey(u"bill.free_hint")
                                                                 : TextKey(u"bill.void_hint")),
                          TextRole::bodyMedium, &GlassPalette::textSecondary);
    hint->setObjectName(QStringLiteral("due-hint"));
    into->addWidget(hint);
  }
}

// Draws the lines entered so far, what is left, and the method for the next line. The amount field
// is not built here, as this slot is emptied on each refresh().
void PaymentPanel::buildSplitEditor(QVBoxLayout *into, qint64 remaining) {
  const Translations &t = m_translations;
  into->addWidget(bill_blocks::gap(12));
  for (qsizetype i = 0; i < m_splitLines.size(); ++i) {
    const Payment &line = m_splitLines[i];
    auto *row = new QHBoxLayout;
    row->addWidget(bill_blocks::text(
                       t.text(TextKey(u"bill.split_line"),
                              {{QStringLiteral("method"),
                                t.text(TextKey::composed(QStringLiteral("bill.") + line.method()))},
                               {QStringLiteral("amount"), formatMoney(this, line.amount())}}),
                       TextRole::bodyMedium),
                   1);
    auto *remove = new GlassIconButton(QStringLiteral("remove_circle_outline_rounded"),
                                       t.text(TextKey(u"bill.remove_payment")));
    remove->setObjectName(QStringLiteral("split-remove-") + QString::number(i));
    // The index is good for the list as drawn; refresh() rebuilds the rows after a removal so that
    // the indexes match again. The bounds check covers a list that has become shorter. The old
    // error goes too, because it may quote a remaining amount that no longer holds.
    connect(remove, &Pressable::tapped, this, [this, i] {
      if (i < m_splitLines.size()) m_splitLines.removeAt(i);
      m_splitError.reset();
      refresh();
    });
    row->addWidget(remove);
    into->addLayout(row);
  }
  into->addWidget(bill_blocks::gap(8));
  QLabel *status =
      remaining < 1
          ? bill_blocks::text(t.text(TextKey(u"bill.split_complete")), TextRole::bodyMedium,
                              bill_blocks::readable(bill_blocks::kGreen))
          : bill_blocks::text(t.text(TextKey(u"bill.split_remaining"),
                                     {{QStringLiteral("amount"), formatMoney(this, remaining)}}),
                              TextRole::bodyMedium);
  status->setObjectName(QStringLiteral("split-status"));
  into->addWidget(status);
  if (remaining > 0 && m_splitLines.size() < kMaxSplitLines) {
    into->addWidget(bill_blocks::gap(12));
    auto *chips = new FlowLayout(8, 8);
    // Held here: the range would otherwise refer into a temporary settings value.
    const QList<QString> methods = settings().paymentMethods();
    for (const QString &method : methods) {
      auto *chip = new GlassChip(t.text(TextKey::composed(QStringLiteral("bill.") + method)));
      chip->setObjectName(QStringLiteral("split-method-") + method);
      chip->setSelected(method == m_splitMethod);
      // Sets the method for the next line; lines already added keep theirs.
      connect(chip, &Pressable::tapped, this, [this, method] {
        m_splitMethod = method;
        refresh();
      });
      chips->addWidget(chip);
    }
    into->addLayout(chips);
    into->addWidget(bill_blocks::gap(8));
  }
}

// The sign picks the block: below 0 is short, anything else is over. refresh() must therefore
// leave this out when the difference is 0.
void PaymentPanel::buildDifference(QVBoxLayout *into, qint64 difference, CloseNeed need) {
  const Translations &t = m_translations;
  into->addWidget(bill_blocks::gap(4));
  if (difference < 0) {
    QLabel *shortText =
        bill_blocks::text(t.text(TextKey(u"bill.short"),
                                 {{QStringLiteral("amount"), formatMoney(this, -difference)}}),
                          TextRole::bodyMedium);
    shortText->setObjectName(QStringLiteral("short"));
    into->addWidget(shortText);
    // Three states are tried in order: not allowed, a reason still needed, a reason given. When
    // none fits, because the shortfall needs no reason, the short amount stands alone.
    if (need == CloseNeed::shortForbidden) {
      QLabel *forbidden =
          bill_blocks::text(t.text(TextKey(u"bill.short_forbidden")), TextRole::bodyMedium,
                            bill_blocks::readable(bill_blocks::kRed));
      forbidden->setObjectName(QStringLiteral("short-forbidden"));
      into->addWidget(forbidden);
    } else if (!m_shortReason && need == CloseNeed::shortReason) {
      auto *accept =
          new GlassButton(t.text(TextKey(u"bill.accept_short")), GlassButtonVariant::glass);
      accept->setObjectName(QStringLiteral("accept-short"));
      connect(accept, &Pressable::tapped, this, [this] { acceptShortPayment(); });
      into->addWidget(accept, 0, Qt::AlignLeading);
    } else if (m_shortReason) {
      QLabel *accepted =
          bill_blocks::text(t.text(TextKey(u"bill.short_accepted"),
                                   {{QStringLiteral("reason"), m_shortReason->reason()}}),
                            TextRole::bodyMedium, &GlassPalette::textSecondary);
      accepted->setObjectName(QStringLiteral("short-accepted"));
      into->addWidget(accepted);
    }
    return;
  }
  QLabel *over = bill_blocks::text(
      t.text(TextKey(u"bill.over"), {{QStringLiteral("amount"), formatMoney(this, difference)}}),
      TextRole::bodyMedium);
  over->setObjectName(QStringLiteral("over"));
  into->addWidget(over);
  auto *chips = new FlowLayout(8, 8);
  // Used at once, so the outer lambda may capture by reference; the tap handler runs later and
  // takes its own copy of the value. With no choice made yet, neither chip is selected.
  const auto choice = [&](const QString &value, const TextKey &label) {
    auto *chip = new GlassChip(t.text(label));
    chip->setObjectName(QStringLiteral("overpay-") + value);
    chip->setSelected(m_overpayChoice == value);
    connect(chip, &Pressable::tapped, this, [this, value] {
      m_overpayChoice = value;
      refresh();
    });
    chips->addWidget(chip);
  };
  choice(kChange, TextKey(u"bill.give_change"));
  if (settings().bills().tipsEnabled()) choice(kTip, TextKey(u"bill.keep_tip"));
  into->addLayout(chips);
}

// Adds one line of the split, or sets m_splitError and leaves the typed text to be corrected. Both
// ways end in refresh(), which shows the result.
void PaymentPanel::addSplitLine() {
  const qint64 remaining = splitRemaining(m_bill.total(), m_splitLines);
  const QString text = m_splitAmount->text();
  // A blank field means the whole rest. With 600 remaining, blank adds a line of 600, "250" adds
  // 250, "700" is refused as too much and "0" as invalid. Since no line may exceed the rest,
  // adding lines cannot overpay the bill.
  const qint64 amount = text.trimmed().isEmpty() ? remaining : parseMoneyInput(latinDigits(text));
  if (amount <= 0) {
    m_splitError = m_translations.text(TextKey(u"bill.split_amount_invalid"));
  } else if (amount > remaining) {
    m_splitError = m_translations.text(TextKey(u"bill.split_over"),
                                       {{QStringLiteral("amount"), formatMoney(this, remaining)}});
  } else {
    m_splitError.reset();
    m_splitLines.append(Payment({m_splitMethod, amount, std::nullopt, std::nullopt}));
    m_splitAmount->setText(QString());
  }
  refresh();
}

void PaymentPanel::toast(const QString &message, bool error) {
  // The cast gives both branches one type, as neither pointer converts to the other. In the
  // stacked layout the toast is tied to the scroll area, which leaves out the close bar.
  showToast(m_listSlot->count() > 0 ? static_cast<QWidget *>(m_scroll) : this, message, error);
}

QCoro::Task<> PaymentPanel::closeBill() {
  // Nothing is awaited between this check and setting m_busy, so a second tap cannot start a
  // second close.
  if (m_busy) co_return;
  // Draft, settings and need are worked out anew at the tap, not taken over from the last
  // refresh(). The inputs to checkClose() must stay the same as there, or the panel would offer
  // one thing and demand another.
  const PaymentDraft now = draft();
  const std::optional<QList<Payment>> payments = buildPayments(now);
  if (!payments) {
    const QString key = m_selectedMethod == QLatin1String("on_account")
                            ? QStringLiteral("bill.customer_required")
                            : invalidPaymentsMessage(now);
    toast(m_translations.text(TextKey::composed(key)), true);
    co_return;
  }
  const BusinessSettings current = settings();
  const CloseNeed need =
      checkClose(*payments, {now.due, current.bills().autoWriteoffUpTo(), m_rights.mayWriteoff,
                             m_shortReason.has_value(), m_overpayChoice});
  if (need != CloseNeed::none) {
    toast(m_translations.text(TextKey::composed(closeNeedMessage(need))), true);
    co_return;
  }
  // Set before the await and followed by refresh(), so both buttons are already blocked while the
  // request runs.
  m_busy = true;
  refresh();
  const qint64 paid = sumOf(*payments);
  std::optional<AdjustReason> acceptShort;
  std::optional<QString> overpay;
  // A reason goes along just for a short payment and a choice just for an overpayment; an exact
  // payment sends neither.
  if (paid < now.due) acceptShort = m_shortReason;
  if (paid > now.due) overpay = m_overpayChoice;
  const QPointer<PaymentPanel> shown(this);
  // A closed bill takes the panel off the page before the answer returns here; the toast
  // still belongs to the page's window.
  const QPointer<QWidget> page = window();
  // Taken as local references because members can't be reached through this once the panel is
  // gone. The payments are locals as well and live in the coroutine until the call has finished.
  const Translations &translations = m_translations;
  BillNotifier &bills = m_bills;
  const std::optional<AppError> error = co_await bills.close(*payments, acceptShort, overpay);
  if (!error && page) showToast(page, translations.text(TextKey(u"bill.closed")));
  // From here on members are used, so the panel must still exist. The success toast comes before
  // this check because it needs the window alone.
  if (!shown) co_return;
  m_busy = false;
  refresh();
  // After a failure the lines, reason and choice stay in place, so the user can try again.
  if (error) {
    toast(billErrorText(*error, m_translations), true);
    co_return;
  }
  // Comes last, since a receiver may take the panel down in response.
  emit billClosed();
}

// Asks why less is accepted. A cancelled dialog gives no answer and changes nothing. Nothing is
// sent here: the reason is kept until closeBill() passes it on.
QCoro::Task<> PaymentPanel::acceptShortPayment() {
  const QPointer<PaymentPanel> shown(this);
  const QString title = m_translations.text(TextKey(u"bill.accept_short"));
  // Built outside the await: GCC 12 destroys temporaries of a co_await expression twice.
  QCoro::Task<std::optional<AdjustResult>> ask =
      AdjustDialog::ask(this, m_translations, title, title, settings().bills().reasons(), false);
  const std::optional<AdjustResult> answer = co_await std::move(ask);
  if (!shown || !answer) co_return;
  m_shortReason = answer->reason;
  // Removes the accept button and shows the reason. The reason survives this call because the
  // difference still equals m_lastDiff.
  refresh();
}

QCoro::Task<> PaymentPanel::discountBill() {
  const QPointer<PaymentPanel> shown(this);
  // Kept in a variable before the await for the same reason as in acceptShortPayment(). The last
  // argument is true here, and this is where kind and value of the answer are read.
  QCoro::Task<std::optional<AdjustResult>> ask = AdjustDialog::ask(
      this, m_translations, m_translations.text(TextKey(u"bill.discount_bill")),
      m_translations.text(TextKey(u"bill.discount")), settings().bills().reasons(), true);
  const std::optional<AdjustResult> answer = co_await std::move(ask);
  // Kind and value are optional and are dereferenced below, so an answer lacking either is dropped
  // without a message.
  if (!shown || !answer || !answer->kind || !answer->value) co_return;
  BillNotifier &bills = m_bills;
  const std::optional<AppError> error =
      co_await bills.addDiscount(answer->reason, *answer->kind, *answer->value);
  if (!shown) co_return;
  if (error)
    toast(billErrorText(*error, m_translations), true);
  else
    toast(m_translations.text(TextKey(u"bill.discount_done")), false);
}

// The id is taken by value so that the coroutine owns a copy; the button and its handler may be
// gone before the call returns.
QCoro::Task<> PaymentPanel::removeAdjustment(QString adjustmentId) {
  const QPointer<PaymentPanel> shown(this);
  BillNotifier &bills = m_bills;
  const std::optional<AppError> error = co_await bills.removeAdjustment(adjustmentId);
  // Success is silent: the chip disappears when the changed bill comes in through setBill().
  if (shown && error) toast(billErrorText(*error, m_translations), true);
}

// The argument is the state wanted, not the present one: true takes the charge off, false restores
// it. m_bill is left alone, so the row changes with the next setBill().
QCoro::Task<> PaymentPanel::toggleServiceCharge(bool waived) {
  const QPointer<PaymentPanel> shown(this);
  BillNotifier &bills = m_bills;
  const std::optional<AppError> error = co_await bills.setServiceWaived(waived);
  if (shown && error) toast(billErrorText(*error, m_translations), true);
}
