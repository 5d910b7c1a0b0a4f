/*
 * Builds one bill line as a horizontal row: the quantity, a column with name, sub line and kitchen
 * pill, and the amount. The constructor decides once from the item which of these exist; a
 * cancelled item gets struck labels and its reason in place of the pill and the MoneyText.
 * Afterwards the row itself rewrites only the struck amount, when the kit changes.
 */
#include "features/history/history_item_row.h"

#include "core/i18n/local_digits.h"
#include "core/i18n/translations.h"
#include "design/money_text.h"
#include "design/pill_badge.h"
#include "design/themed_label.h"
#include "features/bill/bill_blocks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The same width in every row, so the product names line up whatever the quantity.
constexpr int kItemQuantityWidth = 32;

}  // namespace

HistoryItemRow::HistoryItemRow(BillItem item, const Translations &translations, QWidget *parent)
    : KitWidget(parent), m_item(std::move(item)) {
  const bool cancelled = m_item.cancelled();
  const TextColour nameColour =
      cancelled ? TextColour(&GlassPalette::textSecondary) : TextColour(&GlassPalette::text);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 10, 0, 10);
  row->setSpacing(8);
  QLabel *quantity = bill_blocks::text(localNumber(m_item.quantity(), translations.locale()) + u'×',
                                       TextRole::bodyMedium, &GlassPalette::textSecondary);
  quantity->setFixedWidth(kItemQuantityWidth);
  quantity->setWordWrap(false);
  row->addWidget(quantity, 0, Qt::AlignTop);

  auto *column = new QVBoxLayout;
  column->setSpacing(0);
  ThemedLabel *name = bill_blocks::text(m_item.productName(), TextRole::bodyMedium, nameColour);
  m_name = name;
  if (cancelled) name->setStrikeOut(true);
  column->addWidget(m_name);
  // The note comes before the reason, joined by " · " when both are there. With neither, no label
  // is made and m_sub stays null.
  QStringList sub;
  if (!m_item.note().isEmpty()) sub << m_item.note();
  if (cancelled)
    sub << translations.text(TextKey(u"bill.cancelled_reason"),
                             {{"reason", m_item.cancelReason().value_or(QString())}});
  if (!sub.isEmpty()) {
    m_sub = bill_blocks::text(sub.join(QStringLiteral(" · ")), TextRole::bodySmall,
                              cancelled ? bill_blocks::readable(bill_blocks::kRed)
                                        : TextColour(&GlassPalette::textSecondary));
    column->addWidget(m_sub);
  }
  const QString prep = m_item.prepStatus();
  // A status other than served, preparing or ready, an empty one included, ends in the queued
  // pill.
  if (!cancelled && prep != QLatin1String("served")) {
    column->addSpacing(4);
    if (prep == QLatin1String("preparing"))
      m_pill = new PillBadge(translations.text(TextKey(u"kitchen.status_preparing")),
                             bill_blocks::kAmber);
    else if (prep == QLatin1String("ready"))
      m_pill =
          new PillBadge(translations.text(TextKey(u"kitchen.status_ready")), bill_blocks::kGreen);
    else
      m_pill = new PillBadge(translations.text(TextKey(u"kitchen.status_queued")),
                             &GlassPalette::textSecondary);
    column->addWidget(m_pill, 0, Qt::AlignLeading);
  }
  // The column takes the spare width, which pushes the amount to the trailing edge.
  row->addLayout(column, 1);

  // A unit price of 250 and a quantity of 3 give 750. A cancelled line shows this full amount too,
  // only struck.
  const qint64 lineAmount = m_item.unitPrice() * m_item.quantity();
  if (cancelled) {
    // MoneyText paints in its role's font; a struck amount is a label kept in the money
    // format of the window it comes to (see kitChanged).
    m_struckAmount =
        bill_blocks::text(formatMoney(this, lineAmount), TextRole::bodyMedium, nameColour);
    m_struckAmount->setWordWrap(false);
    m_struckAmount->setStrikeOut(true);
    row->addWidget(m_struckAmount, 0, Qt::AlignTop);
  } else {
    auto *amount = new MoneyText(lineAmount);
    amount->setTextStyle(TextRole::bodyMedium);
    row->addWidget(amount, 0, Qt::AlignTop);
  }
}

QLabel *HistoryItemRow::struckAmount() const {
  return m_struckAmount;
}

void HistoryItemRow::kitChanged() {
  KitWidget::kitChanged();
  // The amount is worked out again from the kept item. For a line that is not cancelled the
  // pointer is null and nothing is done here.
  if (m_struckAmount)
    m_struckAmount->setText(formatMoney(this, m_item.unitPrice() * m_item.quantity()));
}
