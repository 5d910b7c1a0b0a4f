/*
 * Builds a row of period chips and turns their taps into signals. A tap does not select anything
 * by itself: the owner changes the filter and passes it to setFilter(), which marks the matching
 * chip. Both the constructor and setFilter() rely on the order of m_chips, the five fixed periods
 * first and the custom chip last.
 */
#include "features/history/history_period_bar.h"

#include "core/i18n/translations.h"
#include "design/glass_chip.h"
#include "features/history/history_figures.h"

#include <QHBoxLayout>
#include <QScrollBar>

namespace {
constexpr int kPeriodChipHeight = 48;
}  // namespace

HistoryPeriodBar::HistoryPeriodBar(const HistoryFilter &filter, const Translations &translations,
                                   QWidget *parent)
    : ChipRow(parent), m_translations(translations) {
  setObjectName(QStringLiteral("historyPeriodBar"));
  setAccessibleName(translations.text(TextKey(u"history.period")));
  auto *row = new QWidget;
  row->setAutoFillBackground(false);
  row->setPalette(palette());
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  // Keep this order equal to the array in setFilter(), which matches chips to periods by index.
  const std::pair<HistoryPeriod, TextKey> fixed[] = {
      {HistoryPeriod::all, TextKey(u"history.all")},
      {HistoryPeriod::today, TextKey(u"history.today")},
      {HistoryPeriod::yesterday, TextKey(u"history.yesterday")},
      {HistoryPeriod::last7, TextKey(u"history.last_7_days")},
      {HistoryPeriod::last30, TextKey(u"history.last_30_days")}};
  for (const auto &[period, key] : fixed) {
    auto *chip = new GlassChip(translations.text(key));
    chip->setMinimumHeight(kPeriodChipHeight);
    connect(chip, &Pressable::tapped, this, [this, period] { emit periodChosen(period); });
    layout->addWidget(chip);
    m_chips << chip;
  }
  // The label stays empty until setFilter() writes it.
  auto *chip = new GlassChip(QString());
  chip->setIcon(QStringLiteral("date_range_rounded"));
  chip->setMinimumHeight(kPeriodChipHeight);
  connect(chip, &Pressable::tapped, this, [this] { emit customRequested(); });
  layout->addWidget(chip);
  m_chips << chip;
  layout->addStretch(1);
  // All six chips must be in m_chips by now, and the label must be set before the height is
  // measured below.
  setFilter(filter);
  setWidget(row);
  row->setAutoFillBackground(false);  // setWidget turns it on
  setFixedHeight(row->sizeHint().height());
}

void HistoryPeriodBar::setFilter(const HistoryFilter &filter) {
  const HistoryPeriod fixed[] = {HistoryPeriod::all, HistoryPeriod::today, HistoryPeriod::yesterday,
                                 HistoryPeriod::last7, HistoryPeriod::last30};
  for (int i = 0; i < 5; ++i) m_chips[i]->setSelected(filter.period == fixed[i]);
  // A custom period without a first day selects no chip at all, as it matches none of the fixed
  // ones either.
  const bool custom = filter.period == HistoryPeriod::custom && filter.from;
  GlassChip *chip = m_chips.last();
  // Without a last day the first one serves as both ends of the range.
  chip->setLabel(custom ? customRangeLabel(m_translations.locale(), *filter.from,
                                           filter.to.value_or(*filter.from))
                        : m_translations.text(TextKey(u"history.custom")));
  chip->setSelected(custom);
}
