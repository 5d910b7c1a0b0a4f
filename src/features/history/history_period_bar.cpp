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
    : QScrollArea(parent) {
  setObjectName(QStringLiteral("historyPeriodBar"));
  setAccessibleName(translations.text(TextKey(u"history.period")));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAttribute(Qt::WA_TranslucentBackground);
  viewport()->setAutoFillBackground(false);
  auto *row = new QWidget;
  row->setAutoFillBackground(false);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  const std::pair<HistoryPeriod, TextKey> fixed[] = {
      {HistoryPeriod::all, TextKey(u"history.all")},
      {HistoryPeriod::today, TextKey(u"history.today")},
      {HistoryPeriod::yesterday, TextKey(u"history.yesterday")},
      {HistoryPeriod::last7, TextKey(u"history.last_7_days")},
      {HistoryPeriod::last30, TextKey(u"history.last_30_days")}};
  for (const auto &[period, key] : fixed) {
    auto *chip = new GlassChip(translations.text(key));
    chip->setSelected(filter.period == period);
    chip->setMinimumHeight(kPeriodChipHeight);
    connect(chip, &Pressable::tapped, this, [this, period] { emit periodChosen(period); });
    layout->addWidget(chip);
    m_chips << chip;
  }
  const bool custom = filter.period == HistoryPeriod::custom && filter.from;
  auto *chip = new GlassChip(custom ? customRangeLabel(translations.locale(), *filter.from,
                                                       filter.to.value_or(*filter.from))
                                    : translations.text(TextKey(u"history.custom")));
  chip->setIcon(QStringLiteral("date_range_rounded"));
  chip->setSelected(custom);
  chip->setMinimumHeight(kPeriodChipHeight);
  connect(chip, &Pressable::tapped, this, [this] { emit customRequested(); });
  layout->addWidget(chip);
  m_chips << chip;
  layout->addStretch(1);
  setWidget(row);
  setFixedHeight(row->sizeHint().height());
}
