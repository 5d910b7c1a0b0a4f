/*
 * Lays out one receivable as a glass card and reports a wish to collect without carrying it out.
 * The constructor decides from the settled state, the amounts and the permission which optional
 * widgets exist, and those stay fixed for the card's life. kitChanged() then applies fonts and
 * colours and calls applyTexts(), which fills the labels. The optional pointers stay null when
 * their widget is not built, so later code checks them first.
 */
#include "features/receivables/receivable_card.h"

#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/money_text.h"
#include "design/reading_start.h"
#include "features/receivables/receivable_date.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Caps the amount and the original amount alike; the left column has the stretch and takes the
// remaining width.
constexpr int kAmountWidth = 140;
constexpr int kNameWeight = 600;

GlassStyle cardStyle() {
  GlassStyle style;
  style.flushSides = true;  // In line with the page's column.
  style.radius = tokens::radius::card;
  style.padding = QMarginsF(16, 16, 16, 16);
  return style;
}

// Changes a copy of the label's own palette, so its other colour roles are kept.
void tint(QLabel *label, const QColor &colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}
}  // namespace

ReceivableCard::ReceivableCard(Receivable receivable, bool canCollect,
                               const Translations &translations, QWidget *parent)
    : GlassSurface(cardStyle(), parent),
      m_receivable(std::move(receivable)),
      m_translations(translations),
      m_name(new QLabel),
      m_details(new QLabel),
      m_amount(new MoneyText(0)) {
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *row = new QHBoxLayout;
  row->setSpacing(12);

  // Who and where.
  auto *left = new QVBoxLayout;
  left->setSpacing(2);
  m_name->setWordWrap(true);
  m_details->setWordWrap(true);
  // A Latin name on an Arabic page starts at the right like the rest of the page.
  keepAlignedToReadingStart(m_name);
  keepAlignedToReadingStart(m_details);
  left->addWidget(m_name);
  left->addWidget(m_details);
  left->addStretch(1);
  row->addLayout(left, 1);

  // What is owed.
  auto *right = new QVBoxLayout;
  right->setSpacing(2);
  const bool open = !m_receivable.settled();
  // A settled receivable shows the full amount put on account instead of what is outstanding.
  m_amount->setAmount(open ? m_receivable.outstanding() : m_receivable.amount());
  m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_amount->setMaximumWidth(kAmountWidth);
  right->addWidget(m_amount, 0, Qt::AlignRight);
  // Built only after a partial collection: with 5000 on account and 1250 outstanding, the card
  // shows 1250 and the original 5000 beneath it. With both equal the second line would repeat the
  // first.
  if (open && m_receivable.amount() != m_receivable.outstanding()) {
    m_original = new QLabel;
    m_original->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_original->setMaximumWidth(kAmountWidth);
    m_original->setWordWrap(true);
    right->addWidget(m_original, 0, Qt::AlignRight);
  }
  right->addStretch(1);
  row->addLayout(right);
  column->addLayout(row);

  // Needs both an open receivable and the permission; otherwise neither the button nor its gap is
  // added.
  if (open && canCollect) {
    column->addSpacing(8);
    m_collect = new GlassButton({}, GlassButtonVariant::glass);
    m_collect->setIcon(QStringLiteral("payments_rounded"));
    // Hands out the card's own receivable, so the receiver needs no lookup but must copy it if it
    // outlives the card.
    connect(m_collect, &Pressable::tapped, this, [this] { emit collectRequested(m_receivable); });
    column->addWidget(m_collect, 0, Qt::AlignRight);
  }
  setChild(body);
  // Comes last because it fills the labels and the optional widgets created above.
  kitChanged();
}

// A settled receivable without a settling date falls back to the day it was created. The result is
// empty when that is missing too, and the details then carry no date.
std::optional<DateTime> ReceivableCard::shownDate(const Receivable &receivable) {
  if (receivable.settled() && receivable.settledAt()) return receivable.settledAt();
  return receivable.createdAt();
}

QString ReceivableCard::detailsText() const {
  return m_details->text();
}

// Empty parts are left out before joining, so no separator stands alone: table "T4", no phone and
// the note "Friday" give "T4 · Friday", followed by the date if there is one.
void ReceivableCard::applyTexts() {
  m_name->setText(m_receivable.customerName());
  QStringList parts;
  for (const QString &part :
       {m_receivable.tableName(), m_receivable.customerPhone(), m_receivable.note()})
    if (!part.isEmpty()) parts << part;
  if (const std::optional<DateTime> day = shownDate(m_receivable))
    parts << formatReceivableDate(*day, m_translations.locale());
  m_details->setText(parts.join(QStringLiteral(" · ")));
  // The money text is formatted for this widget, which is why the texts are written again on each
  // kit change and not just once.
  if (m_original)
    m_original->setText(m_translations.text(TextKey(u"receivables.original")) + QLatin1Char(' ') +
                        formatMoney(this, m_receivable.amount()));
  if (m_collect) m_collect->setLabel(m_translations.text(TextKey(u"receivables.collect")));
}

void ReceivableCard::kitChanged() {
  m_name->setFont(theme().font(TextRole::bodyLarge, 0, kNameWeight));
  tint(m_name, glass().text);
  m_details->setFont(theme().style(TextRole::bodySmall).font);
  tint(m_details, glass().textSecondary);
  if (m_original) {
    m_original->setFont(theme().style(TextRole::bodySmall).font);
    tint(m_original, glass().textSecondary);
  }
  m_amount->setTextStyle(TextRole::titleMedium);
  applyTexts();
  GlassSurface::kitChanged();
}
