/*
 * Lays out a label and a money amount side by side on a glass card. The constructor builds the
 * row, and kitChanged() applies fonts and colours, both at the start and when the kit calls it
 * again.
 */
#include "features/receivables/receivables_total_card.h"

#include "design/money_text.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
GlassStyle totalStyle() {
  GlassStyle style;
  style.flushSides = true;  // In line with the page's column.
  style.radius = tokens::radius::card;
  style.padding = QMarginsF(16, 16, 16, 16);
  return style;
}
}  // namespace

ReceivablesTotalCard::ReceivablesTotalCard(const QString &label, qint64 total, QWidget *parent)
    : GlassSurface(totalStyle(), parent),
      m_label(new QLabel(label)),
      m_total(new MoneyText(total)) {
  auto *row = new QWidget;
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  m_label->setWordWrap(true);
  // The label takes the spare width and wraps, while the amount keeps its own width.
  layout->addWidget(m_label, 1);
  m_total->setObjectName(QStringLiteral("total-open"));
  m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  layout->addWidget(m_total, 0, Qt::AlignVCenter);
  setChild(row);
  // A virtual call from the base constructor could not reach this override, so the first styling
  // is done here, once both children exist.
  kitChanged();
}

void ReceivablesTotalCard::kitChanged() {
  m_label->setFont(theme().style(TextRole::titleMedium).font);
  QPalette palette = m_label->palette();
  palette.setColor(QPalette::WindowText, glass().text);
  m_label->setPalette(palette);
  m_total->setTextStyle(TextRole::titleLarge);
  GlassSurface::kitChanged();
}
