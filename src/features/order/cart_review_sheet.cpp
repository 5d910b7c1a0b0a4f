/*
 * Lays out the cart's lines, its total and a send button in one column, and keeps the total and
 * the button in step with the cart. The button only emits sendRequested; closing the sheet and
 * sending are left to whoever opened it.
 */
#include "features/order/cart_review_sheet.h"

#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/kit_context.h"
#include "design/money_text.h"
#include "design/themed_label.h"
#include "features/order/cart_lines_list.h"
#include "features/order/cart_notifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kSheetGap = 16;
}

CartReviewSheet::CartReviewSheet(CartNotifier &cart, const Translations &translations,
                                 QWidget *parent)
    : QWidget(parent), m_cart(cart) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  m_lines = new CartLinesList(m_cart, translations);
  column->addWidget(m_lines);
  auto *totalRow = new QHBoxLayout;
  auto *label = new ThemedLabel(translations.text(TextKey(u"order.total")), TextRole::titleMedium);
  // Sets the same role again to add the bold weight, which the constructor call above does not
  // pass.
  label->setRole(TextRole::titleMedium, 0, QFont::Bold);
  totalRow->addWidget(label, 1);
  m_total = new MoneyText(0);
  m_total->setTextStyle(TextRole::titleMedium);
  m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  totalRow->addWidget(m_total);
  column->addLayout(totalRow);
  column->addSpacing(kSheetGap);
  m_send = new GlassButton(translations.text(TextKey(u"order.send")), GlassButtonVariant::primary);
  m_send->setIcon(QStringLiteral("arrow_upward_rounded"));
  m_send->setExpand(true);
  m_send->setLarge(true);
  connect(m_send, &Pressable::tapped, this, &CartReviewSheet::sendRequested);
  column->addWidget(m_send);
  connect(&m_cart, &NotifierBase::changed, this, [this] { sync(); });
  // Replaces the placeholder total of 0 with the cart's own before any change is reported.
  sync();
}

void CartReviewSheet::sync() {
  const CartState &state = m_cart.value();
  m_total->setAmount(state.total());
  // The cart can change while the sheet is open, so an emptied cart must also disable the button.
  m_send->setTapEnabled(state.count() > 0 && !state.sending());
}
