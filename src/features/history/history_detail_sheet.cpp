/*
 * Builds a column of blocks from a stored history entry: a status badge, the facts, the item lines
 * and the totals, followed by a reopen form where it applies. The constructor runs each block
 * builder once; those for facts and totals also append to the lists that the accessors return, so
 * calling one again would duplicate those lines. Labels that hold formatted amounts are registered
 * with a function that makes their text anew, and a kit change runs these functions to rewrite
 * them.
 */
#include "features/history/history_detail_sheet.h"

#include "core/i18n/local_digits.h"
#include "core/i18n/skeleton_date_format.h"
#include "core/i18n/translations.h"
#include "design/divider_line.h"
#include "design/glass_surface.h"
#include "design/money_text.h"
#include "design/pill_badge.h"
#include "design/reading_start.h"
#include "features/bill/bill_blocks.h"
#include "features/common/payment_method_label.h"
#include "features/history/history_figures.h"
#include "features/history/history_item_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

GlassStyle detailStyle(QMarginsF padding, bool strong = false) {
  GlassStyle style;
  style.radius = 24;
  style.padding = padding;
  style.strong = strong;
  return style;
}

QString detailDate(const DateTime &at, const QString &locale) {
  return historyDateText(at, u"yMMMd", locale) + u' ' + historyDateText(at, u"Hm", locale);
}

// The start widget takes the spare width and the end widget keeps its own size at the trailing
// edge. The layout makes both children of the row, so the caller only has to place the returned
// widget.
QWidget *detailRow(QWidget *start, QWidget *end, int spacing) {
  auto *row = new QWidget;
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  layout->addWidget(start, 1);
  layout->addWidget(end, 0, Qt::AlignTrailing | Qt::AlignVCenter);
  return row;
}

}  // namespace

// The sheet keeps its own entry and names, but holds the translations by reference, so they must
// outlive it. Blocks are built from the members, because the `entry` parameter has been moved
// from.
HistoryDetailSheet::HistoryDetailSheet(HistoryEntry entry, const StaffNames &names,
                                       const Translations &translations,
                                       std::optional<ReopenBillForm::Reopen> onReopen,
                                       std::function<void()> onDone, QWidget *parent)
    : KitWidget(parent), m_entry(std::move(entry)), m_names(names), m_translations(translations) {
  setObjectName(QStringLiteral("historyDetail"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  const bool voided = m_entry.bill().status() == BillStatus::voided;
  m_status = translations.text(voided ? TextKey(u"history.status_void")
                                      : TextKey(u"history.status_closed"));
  column->addWidget(new PillBadge(m_status, voided ? glass().textSecondary
                                                   : glass().readable(bill_blocks::kGreen)),
                    0, Qt::AlignLeading);
  column->addSpacing(12);
  column->addWidget(factsBlock());
  column->addSpacing(16);
  QLabel *caption = bill_blocks::text(translations.text(TextKey(u"history.items")).toUpper(),
                                      TextRole::labelMedium, &GlassPalette::textSecondary);
  QFont font = caption->font();
  font.setWeight(QFont::DemiBold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
  caption->setFont(font);
  column->addWidget(caption);
  column->addSpacing(8);
  column->addWidget(itemsBlock());
  column->addSpacing(16);
  column->addWidget(totalsBlock());
  // The form needs both a callback and a closed bill; otherwise `m_form` stays null and
  // reopenForm() returns that. The callback is moved out of the optional only after the check.
  if (onReopen && m_entry.bill().status() == BillStatus::closed) {
    column->addSpacing(16);
    m_form = new ReopenBillForm(translations, std::move(*onReopen), std::move(onDone));
    column->addWidget(m_form);
  }
}

QWidget *HistoryDetailSheet::factsBlock() {
  const QString &locale = m_translations.locale();
  const Bill &bill = m_entry.bill();
  // The facts are collected first and turned into rows below, so a missing value leaves neither an
  // empty row nor a stray divider.
  m_facts << std::pair(m_translations.text(TextKey(u"history.opened_at")),
                       detailDate(bill.openedAt(), locale));
  // An entry without a closing time gets no duration either; the duration is dereferenced only
  // inside this check.
  if (m_entry.closedAt()) {
    m_facts << std::pair(m_translations.text(TextKey(u"history.closed_at")),
                         detailDate(*m_entry.closedAt(), locale));
    m_facts << std::pair(m_translations.text(TextKey(u"history.duration")),
                         durationText(m_translations, *billDuration(m_entry)));
  }
  if (bill.guestCount())
    m_facts << std::pair(m_translations.text(TextKey(u"history.guests")),
                         localNumber(*bill.guestCount(), m_translations.locale()));
  const QString waiters = staffNamesText(waiterIdsOf(m_entry), m_names);
  // Ids that yield no name text leave the row out rather than show a label with nothing beside it.
  if (!waiters.isEmpty())
    m_facts << std::pair(m_translations.text(TextKey(u"history.waiter")), waiters);
  if (m_entry.closedBy()) {
    const QString closer = staffNamesText({*m_entry.closedBy()}, m_names);
    if (!closer.isEmpty())
      m_facts << std::pair(m_translations.text(TextKey(u"history.closed_by")), closer);
  }

  auto *surface = new GlassSurface(detailStyle(QMarginsF(16, 8, 16, 8)));
  auto *content = new QWidget;
  auto *rows = new QVBoxLayout(content);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  for (qsizetype i = 0; i < m_facts.size(); ++i) {
    if (i > 0) rows->addWidget(new DividerLine(0));
    QLabel *label =
        bill_blocks::text(m_facts[i].first, TextRole::bodyMedium, &GlassPalette::textSecondary);
    QLabel *value = bill_blocks::text(m_facts[i].second, TextRole::bodyMedium);
    value->setAlignment(Qt::AlignVCenter);
    keepAlignedToReadingEnd(value);
    label->setWordWrap(false);
    // The value takes the rest of the row, so a long one wraps there and the row grows with it.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(16);
    layout->addWidget(label);
    layout->addWidget(value, 1);
    rows->addWidget(row);
  }
  surface->setChild(content);
  return surface;
}

QWidget *HistoryDetailSheet::itemsBlock() {
  auto *surface = new GlassSurface(detailStyle(QMarginsF(16, 4, 16, 4)));
  auto *content = new QWidget;
  auto *rows = new QVBoxLayout(content);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  const QList<BillItem> &items = m_entry.bill().items();
  // An empty bill gets one line of text here, and the loop below then adds nothing.
  if (items.isEmpty()) {
    QLabel *none = bill_blocks::text(m_translations.text(TextKey(u"history.no_items")),
                                     TextRole::bodyMedium, &GlassPalette::textSecondary);
    none->setContentsMargins(0, 12, 0, 12);
    rows->addWidget(none);
  }
  for (qsizetype i = 0; i < items.size(); ++i) {
    if (i > 0) rows->addWidget(new DividerLine(0));
    rows->addWidget(new HistoryItemRow(items[i], m_translations));
  }
  surface->setChild(content);
  return surface;
}

QWidget *HistoryDetailSheet::totalsBlock() {
  const Bill &bill = m_entry.bill();
  auto *surface = new GlassSurface(detailStyle(QMarginsF(16, 16, 16, 16), true));
  auto *content = new QWidget;
  auto *rows = new QVBoxLayout(content);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  auto *total = new MoneyText(bill.total());
  total->setTextStyle(TextRole::titleMedium);
  rows->addWidget(detailRow(
      bill_blocks::text(m_translations.text(TextKey(u"history.total")), TextRole::titleMedium),
      total, 12));

  // Counts cancelled lines, not units, while the amount multiplies by quantity: 2 × 300 and 1 ×
  // 500 cancelled give a count of 2 and an amount of 1100.
  int cancelledCount = 0;
  qint64 cancelledAmount = 0;
  for (const BillItem &item : bill.items()) {
    if (!item.cancelled()) continue;
    ++cancelledCount;
    cancelledAmount += item.unitPrice() * item.quantity();
  }
  if (cancelledCount > 0) {
    rows->addSpacing(4);
    // Kept as a function because the same text is made now and again on a kit change. The figures
    // are captured by value, as the stored copy outlives this method.
    const auto summary = [this, cancelledCount, cancelledAmount] {
      return m_translations.text(
          TextKey(u"bill.cancelled_summary"),
          {{"n", QString::number(cancelledCount)}, {"amount", formatMoney(this, cancelledAmount)}});
    };
    QLabel *label = bill_blocks::text(summary(), TextRole::bodySmall, &GlassPalette::textSecondary);
    m_moneyTexts.emplace_back(label, summary);
    rows->addWidget(label);
  }
  const QString minus(QChar(0x2212));
  // The sign comes from the kind of adjustment and not from the amount: comps, discounts and
  // write-offs get the minus character U+2212, service charge and tip a plus.
  const std::tuple<TextKey, qint64, QString> adjustments[] = {
      {TextKey(u"bill.comps"), bill.compTotal(), minus},
      {TextKey(u"bill.discounts"), bill.discountTotal(), minus},
      {TextKey(u"bill.service_charge_line"), bill.serviceCharge(), QStringLiteral("+")},
      {TextKey(u"bill.writeoff"), bill.writeoff(), minus},
      {TextKey(u"bill.tip"), bill.tip(), QStringLiteral("+")}};
  for (const auto &[key, amount, sign] : adjustments) {
    // Zero and negative amounts add no line, so the sign put in front never meets a second one.
    if (amount <= 0) continue;
    const QString label = m_translations.text(key);
    const QString value = sign + formatMoney(this, amount);
    m_totalLines << label + u'|' + value;
    rows->addSpacing(4);
    QLabel *end = bill_blocks::text(value, TextRole::bodySmall);
    end->setWordWrap(false);
    // The text is formatted once above and registered here for reformatting; `sign` and `amount`
    // are copied into the function because the array they come from ends with this method.
    m_moneyTexts.emplace_back(end,
                              [this, sign, amount] { return sign + formatMoney(this, amount); });
    rows->addWidget(detailRow(bill_blocks::text(label, TextRole::bodySmall), end, 12));
  }
  // Payments take priority: a voided bill that has payments lists them, and the hint appears only
  // for a voided bill with none.
  if (!bill.payments().isEmpty()) {
    rows->addSpacing(12);
    rows->addWidget(new DividerLine(0));
    rows->addSpacing(8);
    for (const Payment &payment : bill.payments()) {
      QString label = paymentMethodLabel(m_translations, payment.method());
      // A reversal is told apart by a suffix on its label; its amount is passed on as stored.
      if (payment.reversalOf())
        label += QStringLiteral(" · ") + m_translations.text(TextKey(u"bill.reversal"));
      m_totalLines << label + u'|' + formatMoney(this, payment.amount());
      auto *amount = new MoneyText(payment.amount());
      amount->setTextStyle(TextRole::bodyMedium);
      QWidget *row = detailRow(
          bill_blocks::text(label, TextRole::bodyMedium, &GlassPalette::textSecondary), amount, 12);
      // Overrides the zero margins detailRow sets, adding 4 px above and below each payment.
      row->layout()->setContentsMargins(0, 4, 0, 4);
      rows->addWidget(row);
    }
  } else if (bill.status() == BillStatus::voided) {
    rows->addSpacing(8);
    rows->addWidget(bill_blocks::text(m_translations.text(TextKey(u"history.void_hint")),
                                      TextRole::bodySmall, &GlassPalette::textSecondary));
  }
  surface->setChild(content);
  return surface;
}

void HistoryDetailSheet::kitChanged() {
  KitWidget::kitChanged();
  // The guarded pointer turns null when its label is deleted, so such an entry is skipped.
  for (const auto &[label, text] : m_moneyTexts)
    if (label) label->setText(text());
}
