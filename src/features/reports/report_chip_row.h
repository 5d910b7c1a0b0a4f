#pragma once

#include "design/chip_row.h"

class GlassChip;

// A row of chips that scrolls sideways when it does not fit; its title is not shown but read
// out as the name of the group.
class ReportChipRow : public ChipRow {
  Q_OBJECT
 public:
  ReportChipRow(const QString &title, const QList<GlassChip *> &chips, QWidget *parent = nullptr);
  const QList<GlassChip *> &chips() const { return m_chips; }
  QSize sizeHint() const override;

 private:
  QList<GlassChip *> m_chips;
};
