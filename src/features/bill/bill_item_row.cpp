/*
 * Builds one bill line from left to right: quantity badge, text column, amount and an optional
 * adjust button. The constructor makes the child widgets once from its own copy of the item and
 * fixes which of them exist, so a changed item needs a new row. Later calls only format the struck
 * amount again and paint the badge behind its number.
 */
#include "features/bill/bill_item_row.h"

#include "core/i18n/local_digits.h"
#include "core/i18n/skeleton_date_format.h"
#include "core/i18n/translations.h"
#include "design/glass_icon_button.h"
#include "design/money_text.h"
#include "features/bill/bill_blocks.h"
#include "features/bill/kitchen_status_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kBadge = 32;
}  // namespace

BillItemRow::BillItemRow(const Translations &translations, BillItem item, bool comped,
                         bool adjustable, bool servable, QWidget *parent)
    : Pressable(parent), m_item(std::move(item)) {
  setPressedScale(0.99);
  setFocusRadius(24);
  // The row is announced as quantity and name, so two of a product called Tea read "2 Tea", with
  // the digits of the locale.
  setSemanticLabel(localNumber(m_item.quantity(), translations.locale()) + u' ' +
                   m_item.productName());
  const bool cancelled = m_item.cancelled();
  const TextColour nameColour(cancelled ? &GlassPalette::textSecondary : &GlassPalette::text);

  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 14, 0, 14);
  row->setSpacing(0);
  // This widget only reserves the square and holds the number; paintContent draws the fill at its
  // geometry.
  m_badge = new QWidget;
  m_badge->setFixedSize(kBadge, kBadge);
  auto *badgeLayout = new QVBoxLayout(m_badge);
  badgeLayout->setContentsMargins(0, 0, 0, 0);
  QLabel *quantity = bill_blocks::text(localNumber(m_item.quantity(), translations.locale()),
                                       TextRole::labelLarge, nameColour);
  quantity->setAlignment(Qt::AlignCenter);
  badgeLayout->addWidget(quantity);
  row->addWidget(m_badge, 0, Qt::AlignTop);
  row->addWidget(bill_blocks::gap(12));

  auto *column = new QVBoxLayout;
  column->setSpacing(2);
  ThemedLabel *name = bill_blocks::text(m_item.productName(), TextRole::titleSmall, nameColour);
  if (cancelled || comped) name->setStrikeOut(true);
  column->addWidget(name);
  // The details keep a fixed order: comped mark, note, then time or cancel reason. A comped line
  // with the note "no ice" made at 14:05 gives the comped text, "no ice" and the time, joined by
  // dots.
  QStringList parts;
  if (comped) parts << translations.text(TextKey(u"bill.comped"));
  if (!m_item.note().isEmpty()) parts << m_item.note();
  if (!cancelled) {
    parts << formatSkeleton(m_item.createdAt(), u"Hm", translations.locale());
  } else {
    parts << translations.text(
        TextKey(u"bill.cancelled_reason"),
        {{QStringLiteral("reason"), m_item.cancelReason().value_or(QString())}});
  }
  m_details = parts.join(QStringLiteral(" · "));
  column->addWidget(bill_blocks::text(m_details, TextRole::bodySmall,
                                      cancelled ? bill_blocks::readable(bill_blocks::kRed)
                                                : TextColour(&GlassPalette::textSecondary)));
  // Served and cancelled lines get no pill, so m_status stays null for them and serveRequested
  // cannot come from this row.
  if (!cancelled && m_item.prepStatus() != QLatin1String("served")) {
    column->addWidget(bill_blocks::gap(4));
    m_status = new KitchenStatusBadge(translations, m_item.prepStatus(), servable);
    m_status->setObjectName(QStringLiteral("prep-") + m_item.id());
    connect(m_status, &Pressable::tapped, this, &BillItemRow::serveRequested);
    column->addWidget(m_status, 0, Qt::AlignLeading);
  }
  row->addLayout(column, 1);
  row->addWidget(bill_blocks::gap(8));

  // Quantity times unit price, so 3 at 450 give 1350. Adjustments are not taken off: a comped line
  // shows its full amount struck through.
  const qint64 lineAmount = m_item.quantity() * m_item.unitPrice();
  if (cancelled || comped) {
    // MoneyText draws in its role's font; a struck amount is a label kept in the money format.
    m_struckAmount =
        bill_blocks::text(formatMoney(this, lineAmount), TextRole::titleSmall, nameColour);
    // bill_blocks::text turns wrapping on; an amount has to stay on one line.
    m_struckAmount->setWordWrap(false);
    m_struckAmount->setStrikeOut(true);
    m_struckAmount->setObjectName(QStringLiteral("amount-") + m_item.id());
    row->addWidget(m_struckAmount, 0, Qt::AlignTop);
  } else {
    auto *amount = new MoneyText(lineAmount);
    amount->setObjectName(QStringLiteral("amount-") + m_item.id());
    amount->setTextStyle(TextRole::titleSmall);
    row->addWidget(amount, 0, Qt::AlignTop);
  }
  // Without the right to adjust, the button is not made and adjustButton() returns null.
  if (adjustable) {
    row->addWidget(bill_blocks::gap(4));
    m_adjust = new GlassIconButton(QStringLiteral("more_horiz_rounded"),
                                   translations.text(TextKey(u"bill.adjust")));
    m_adjust->setObjectName(QStringLiteral("adjust-") + m_item.id());
    connect(m_adjust, &Pressable::tapped, this, &BillItemRow::adjustRequested);
    row->addWidget(m_adjust, 0, Qt::AlignTop);
  }
}

void BillItemRow::kitChanged() {
  Pressable::kitChanged();
  // The struck label holds finished text, so it has to be formatted again when the kit changes. It
  // is null for lines whose amount is a MoneyText.
  if (m_struckAmount)
    m_struckAmount->setText(formatMoney(this, m_item.quantity() * m_item.unitPrice()));
}

void BillItemRow::paintContent(QPainter &painter, const QRectF &) {
  // The badge is a direct child of the row, so its geometry is already in the row's coordinates.
  // The row paints before its children, which leaves the number on top of the fill.
  const QRectF badge = QRectF(m_badge->geometry());
  QColor fill = m_item.cancelled() ? bill_blocks::kRed : glass().text;
  // The tint is faint so the number stays legible: 10 percent red for a cancelled line, 7 percent
  // of the text colour otherwise.
  fill.setAlphaF(m_item.cancelled() ? 0.10 : 0.07);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(badge, 10, 10);
}
