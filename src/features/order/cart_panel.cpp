/*
 * Builds the side panel of the cart once and then only refreshes it. The constructor lays out the
 * header with its count badge, the scrolling lines, the hint for an empty cart, the total and the
 * send button, several of them without their final content. sync fills these in from the cart's
 * state, first at the end of the constructor and then on each change the cart reports. The panel
 * never sends by itself: a tap on the button becomes sendRequested, which its owner handles.
 */
#include "features/order/cart_panel.h"

#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/money_text.h"
#include "design/pill_badge.h"
#include "design/themed_label.h"
#include "features/order/cart_lines_list.h"
#include "features/order/cart_notifier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr double kPanelRadius = 32;
constexpr double kPanelInset = 16;
constexpr double kPanelBlur = 24;
constexpr int kPanelGap = 16;
constexpr int kPanelHintGap = 4;

GlassStyle panelStyle() {
  GlassStyle style;
  style.radius = kPanelRadius;
  style.padding = QMarginsF(kPanelInset, kPanelInset, kPanelInset, kPanelInset);
  style.blur = kPanelBlur;
  style.frosted = true;
  style.strong = true;
  style.shadow = true;
  return style;
}

}  // namespace

CartPanel::CartPanel(CartNotifier &cart, const Translations &translations, QWidget *parent)
    : GlassSurface(panelStyle(), parent), m_cart(cart), m_translations(translations) {
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto *header = new QHBoxLayout;
  // The stretch of 1 hands the free width to the title, which pushes the badge to the far end of
  // the row.
  header->addWidget(new ThemedLabel(m_translations.text(TextKey(u"order.new_order")),
                                    TextRole::headlineSmall, &GlassPalette::text),
                    1);
  m_badge = new PillBadge({}, QColor());
  m_badge->setTone(&GlassPalette::accent);
  header->addWidget(m_badge);
  column->addLayout(header);
  column->addSpacing(kPanelGap);

  m_scroll = new QScrollArea;
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setWidgetResizable(true);
  m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_scroll->viewport()->setAutoFillBackground(false);
  m_lines = new CartLinesList(m_cart, m_translations);
  m_scroll->setWidget(m_lines);
  // setWidget turns the fill on; the panel's glass shows through the list.
  m_lines->setAutoFillBackground(false);
  // The list and the hint below both have stretch 1, and sync shows one of them at a time, so the
  // total and the button keep their place when the cart empties.
  column->addWidget(m_scroll, 1);
  m_hint = new ThemedLabel(m_translations.text(TextKey(u"order.cart_hint")), TextRole::bodyMedium,
                           &GlassPalette::textSecondary);
  m_hint->setAlignment(Qt::AlignCenter);
  m_hint->setWordWrap(true);
  column->addWidget(m_hint, 1);

  auto *totalRow = new QHBoxLayout;
  totalRow->addWidget(new ThemedLabel(m_translations.text(TextKey(u"order.total")),
                                      TextRole::titleMedium, &GlassPalette::text),
                      1);
  m_total = new MoneyText(0);
  m_total->setTextStyle(TextRole::headlineMedium);
  m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  totalRow->addWidget(m_total);
  column->addLayout(totalRow);
  column->addSpacing(kPanelGap);

  // Made without a label because sync sets it, and the text differs while a send is running.
  m_send = new GlassButton({}, GlassButtonVariant::primary);
  m_send->setIcon(QStringLiteral("arrow_upward_rounded"));
  m_send->setExpand(true);
  m_send->setLarge(true);
  connect(m_send, &Pressable::tapped, this, &CartPanel::sendRequested);
  column->addWidget(m_send);
  column->addSpacing(kPanelHintGap);
  auto *shortcut = new ThemedLabel(m_translations.text(TextKey(u"order.shortcut_hint")),
                                   TextRole::labelSmall, &GlassPalette::textSecondary);
  shortcut->setAlignment(Qt::AlignCenter);
  column->addWidget(shortcut);
  setChild(body);

  connect(&m_cart, &NotifierBase::changed, this, [this] { sync(); });
  // The signal reports later changes only, so the state the cart already has must be read once
  // here.
  sync();
}

void CartPanel::sync() {
  const CartState &state = m_cart.value();
  // Counts items rather than lines: two lines with quantities 2 and 3 show 5.
  const qint64 count = state.count();
  m_badge->setVisible(count > 0);
  m_badge->setLabel(m_translations.text(TextKey(u"order.items"),
                                        {{QStringLiteral("n"), QString::number(count)}}));
  m_scroll->setVisible(count > 0);
  m_hint->setVisible(count == 0);
  m_total->setAmount(state.total());
  m_send->setLabel(
      m_translations.text(state.sending() ? TextKey(u"order.sending") : TextKey(u"order.send")));
  // Blocked while sending too, so that a second tap does not ask for another send.
  m_send->setTapEnabled(count > 0 && !state.sending());
}
