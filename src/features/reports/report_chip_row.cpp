/*
 * Puts the given chips into a sideways scrolling row of fixed height. The row is filled before it
 * is handed to the scroll area, and its height is measured last, once the chips have their minimum
 * height.
 */
#include "features/reports/report_chip_row.h"

#include "design/design_tokens.h"
#include "design/glass_chip.h"

#include <QHBoxLayout>

namespace {
constexpr int kReportChipHeight = 48;
}  // namespace

ReportChipRow::ReportChipRow(const QString &title, const QList<GlassChip *> &chips, QWidget *parent)
    : ChipRow(parent), m_chips(chips) {
  setAccessibleName(title);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto *row = new QWidget;
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(tokens::page::chipGap);
  for (GlassChip *chip : chips) {
    chip->setMinimumHeight(kReportChipHeight);
    layout->addWidget(chip);
  }
  layout->addStretch(1);
  // Qt turns on background filling in this call, so switching it off has to come afterwards.
  setWidget(row);
  // QScrollArea fills its widget's background; the chips sit on the page.
  row->setAutoFillBackground(false);
  setFixedHeight(std::max(kReportChipHeight, row->sizeHint().height()));
}

// Asks for the full width of the chips, so scrolling starts only when the parent gives less.
QSize ReportChipRow::sizeHint() const {
  return {widget()->sizeHint().width(), height()};
}
