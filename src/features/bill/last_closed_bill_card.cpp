/*
 * Lays out a summary of a closed bill as a column on a glass surface: total first, then one row
 * per payment, then the reopen form when allowed. Everything is built once in the constructor from
 * the given bill, and the reopen callback is handed on to the form.
 */
#include "features/bill/last_closed_bill_card.h"

#include "core/i18n/translations.h"
#include "design/money_text.h"
#include "features/bill/bill_blocks.h"
#include "features/common/payment_method_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
GlassStyle cardStyle() {
  GlassStyle style;
  style.radius = 32;
  style.padding = QMarginsF(24, 24, 24, 24);
  return style;
}
}  // namespace

LastClosedBillCard::LastClosedBillCard(const Translations &translations, const Bill &bill,
                                       bool canReopen, ReopenBillForm::Reopen onReopen,
                                       QWidget *parent)
    : GlassSurface(cardStyle(), parent) {
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(bill_blocks::text(translations.text(TextKey(u"history.total")),
                                      TextRole::labelLarge, &GlassPalette::textSecondary));
  auto *total = new MoneyText(bill.total());
  total->setObjectName(QStringLiteral("closed-total"));
  total->setTextStyle(TextRole::headlineMedium);
  column->addWidget(total);
  for (const Payment &payment : bill.payments()) {
    auto *row = new QHBoxLayout;
    QString label = paymentMethodLabel(translations, payment.method());
    // A payment that refers back to another one gets the reversal word after its method, and its
    // amount is shown as stored.
    if (payment.reversalOf())
      label += QStringLiteral(" · ") + translations.text(TextKey(u"bill.reversal"));
    row->addWidget(bill_blocks::text(label, TextRole::bodyMedium, &GlassPalette::textSecondary), 1);
    row->addWidget(new MoneyText(payment.amount()));
    column->addLayout(row);
  }
  // Both conditions must hold; otherwise m_form stays null, so callers of reopenForm() must check
  // it.
  if (canReopen && bill.status() == BillStatus::closed) {
    column->addWidget(bill_blocks::gap(12));
    // The callback is moved into the form, so onReopen must not be used after this.
    m_form = new ReopenBillForm(translations, std::move(onReopen));
    column->addWidget(m_form);
  }
  setChild(content);
}
