#pragma once

#include "design/glass_surface.h"
#include "models/daily_report.h"

#include <QStringList>

class Translations;

// From gross sales to net revenue: what was taken off and added, the tips beside it, and the
// adjustments by kind and reason.
class AdjustmentsSection : public GlassSurface {
  Q_OBJECT
 public:
  AdjustmentsSection(const Translations &translations, const DailyReport &report,
                     QWidget *parent = nullptr);
  // Each row as "label: value", in order.
  const QStringList &rows() const { return m_rows; }

 private:
  void addRow(QWidget *column, const QString &label, const QString &value, bool emphasised);

  QStringList m_rows;
};
