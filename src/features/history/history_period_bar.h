#pragma once

#include "design/chip_row.h"
#include "features/history/history_filter.h"

#include <functional>

class GlassChip;
class Translations;

// The six period chips, scrolling sideways when the window is narrow.
class HistoryPeriodBar : public ChipRow {
  Q_OBJECT
 public:
  HistoryPeriodBar(const HistoryFilter &filter, const Translations &translations,
                   QWidget *parent = nullptr);

  QList<GlassChip *> chips() const { return m_chips; }
  // Marks the chip of the filter; the custom chip shows its days.
  void setFilter(const HistoryFilter &filter);

 signals:
  void periodChosen(HistoryPeriod period);
  void customRequested();

 private:
  const Translations &m_translations;
  QList<GlassChip *> m_chips;
};
