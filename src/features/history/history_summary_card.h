#pragma once

#include "design/glass_surface.h"
#include "features/history/history_figures.h"

class QLabel;
class Translations;

// The totals of the shown bills: revenue, counts, average duration and the methods' pills.
class HistorySummaryCard : public GlassSurface {
  Q_OBJECT
 public:
  HistorySummaryCard(HistoryTotals totals, bool partial, const Translations &translations,
                     QWidget *parent = nullptr);

  const HistoryTotals &totals() const { return m_totals; }
  // The pills' texts, in order ("Cash · ₺500.00").
  QStringList methodTexts() const;
  QString averageText() const;

 protected:
  void kitChanged() override;

 private:
  HistoryTotals m_totals;
  const Translations &m_translations;
  QList<QLabel *> m_labels;
  QList<QLabel *> m_values;
  QWidget *m_pills = nullptr;
  QLabel *m_hint = nullptr;
  class MoneyText *m_revenue;
};
