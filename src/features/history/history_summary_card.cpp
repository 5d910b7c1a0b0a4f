/*
 * Builds a glass card from one fixed set of totals: the revenue, a grid of three figures, a pill
 * for each payment method and, for partial totals, a hint. The constructor makes the widgets and
 * then calls kitChanged, which sets what depends on the theme: the revenue's text style, the
 * pills' colour and the amounts in their texts. methodTexts serves both passes, so the pill made
 * at position i later takes its new text from position i.
 */
#include "features/history/history_summary_card.h"

#include "core/i18n/local_digits.h"
#include "core/i18n/translations.h"
#include "design/flow_layout.h"
#include "design/money_text.h"
#include "design/pill_badge.h"
#include "design/themed_label.h"
#include "features/common/payment_method_label.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr QRgb kHistoryInfoBlue = 0xFF3E7BFA;

GlassStyle summaryStyle() {
  GlassStyle style;
  style.flushSides = true;  // In line with the page's column.
  style.radius = 32;
  style.strong = true;
  style.padding = QMarginsF(24, 24, 24, 24);
  return style;
}
}  // namespace

// The revenue is read from m_totals because the parameter has been moved from by then. This relies
// on m_totals being declared before m_revenue, since members are initialised in declaration order.
HistorySummaryCard::HistorySummaryCard(HistoryTotals totals, bool partial,
                                       const Translations &translations, QWidget *parent)
    : GlassSurface(summaryStyle(), parent),
      m_totals(std::move(totals)),
      m_translations(translations),
      m_revenue(new MoneyText(m_totals.revenue)) {
  setObjectName(QStringLiteral("historySummary"));
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *revenueLabel = new ThemedLabel(translations.text(TextKey(u"history.revenue")),
                                       TextRole::titleSmall, &GlassPalette::text);
  m_labels << revenueLabel;
  column->addWidget(revenueLabel);
  column->addSpacing(4);
  m_revenue->setObjectName(QStringLiteral("historyRevenue"));
  m_revenue->setScaleToFit(true);
  // Figures read left to right by themselves; the amount's start follows the language.
  const Qt::Alignment start =
      translations.layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
  // AlignAbsolute stops Qt from mirroring left and right by itself. The side is already chosen in
  // start, so without the flag a right-to-left page would flip it back to the left.
  m_revenue->setAlignment(Qt::AlignAbsolute | start | Qt::AlignVCenter);
  column->addWidget(m_revenue);
  column->addSpacing(16);

  auto *figures = new QGridLayout;
  figures->setContentsMargins(0, 0, 0, 0);
  figures->setHorizontalSpacing(12);
  figures->setVerticalSpacing(2);
  const QString average = averageText();
  const std::pair<QString, QString> cells[] = {
      {translations.text(TextKey(u"history.closed_count")),
       localNumber(m_totals.closedCount, translations.locale())},
      {translations.text(TextKey(u"history.void_count")),
       localNumber(m_totals.voidCount, translations.locale())},
      {translations.text(TextKey(u"history.avg_duration")), average}};
  // Label i sits in row 0 and its value under it in row 1. The equal stretch shares out the spare
  // width evenly, whatever the length of the texts.
  for (int i = 0; i < 3; ++i) {
    auto *label =
        new ThemedLabel(cells[i].first, TextRole::labelMedium, &GlassPalette::textSecondary);
    auto *value = new ThemedLabel(cells[i].second, TextRole::titleMedium, &GlassPalette::text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignAbsolute | start | Qt::AlignTop);
    value->setAlignment(Qt::AlignAbsolute | start | Qt::AlignTop);
    m_labels << label;
    m_values << value;
    figures->addWidget(label, 0, i);
    figures->addWidget(value, 1, i);
    figures->setColumnStretch(i, 1);
  }
  column->addLayout(figures);

  // Without methods m_pills stays null, which kitChanged tests before it touches the pills.
  if (!m_totals.byMethod.isEmpty()) {
    column->addSpacing(16);
    m_pills = new QWidget;
    auto *flow = new FlowLayout(8, 8);
    m_pills->setLayout(flow);
    for (const QString &text : methodTexts())
      flow->addWidget(new PillBadge(text, kHistoryInfoBlue));
    column->addWidget(m_pills);
  }
  if (partial) {
    column->addSpacing(12);
    m_hint = new ThemedLabel(translations.text(TextKey(u"history.partial_hint")),
                             TextRole::bodySmall, &GlassPalette::textSecondary);
    m_hint->setWordWrap(true);
    column->addWidget(m_hint);
  }
  setChild(body);
  // Must come after the pills are made, as it looks them up among the children of m_pills. Called
  // from a constructor, it runs this class's version even for a derived object.
  kitChanged();
}

QString HistorySummaryCard::averageText() const {
  // Only a missing average gives the dash; an average of 0 minutes is a value and goes through
  // durationText.
  if (!m_totals.averageMinutes) return QStringLiteral("—");
  return durationText(m_translations, std::chrono::minutes(*m_totals.averageMinutes));
}

// Gives one text per entry of byMethod, in its order. The card itself is passed to formatMoney, so
// the same totals can read differently once the card has its place in the window.
QStringList HistorySummaryCard::methodTexts() const {
  QStringList texts;
  for (const auto &[method, amount] : m_totals.byMethod)
    texts << paymentMethodLabel(m_translations, method) + QStringLiteral(" · ") +
                 formatMoney(this, amount);
  return texts;
}

void HistorySummaryCard::kitChanged() {
  m_revenue->setTextStyle(TextRole::headlineMedium);
  if (m_pills) {
    // Replaces the raw blue the pills were made with by the one the current glass gives for it.
    const QColor blue = glass().readable(QColor::fromRgba(kHistoryInfoBlue));
    // Amounts follow the kit's money locale, known once the card sits in the window.
    const QStringList texts = methodTexts();
    // The pills are found in the order they were added, which is the order of methodTexts, so
    // index i pairs a pill with its method.
    const QList<PillBadge *> pills = m_pills->findChildren<PillBadge *>();
    for (qsizetype i = 0; i < pills.size() && i < texts.size(); ++i) {
      pills[i]->setColour(blue);
      pills[i]->setLabel(texts[i]);
    }
  }
  GlassSurface::kitChanged();
}
