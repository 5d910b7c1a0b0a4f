/*
 * Lays out and draws the heat map, and maps a pointer position back to a slot. Hit testing and
 * cell rectangles share the same column width, row height and right-to-left mirroring, so a change
 * to one has to be made in the other. Painting goes row by row, label before cells, and puts the
 * selection outline on top at the end.
 */
#include "features/reports/heatmap_painter.h"

#include "design/colour_math.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace heatmap_metrics;

double heatmapSlotWidth(double width, qsizetype columns) {
  return columns > 0 ? (width - labelColumn) / double(columns) : 0;
}

int heatmapLabelStep(qsizetype columns) {
  return columns <= 6 ? 1 : columns <= 12 ? 2 : 3;
}

std::optional<HeatmapSlot> heatmapSlotAt(const HeatmapModel &model, double x, double y,
                                         double width, bool rtl) {
  const double slot = heatmapSlotWidth(width, model.columns.size());
  if (slot <= 0) return std::nullopt;
  // Mirrors the pointer once, so the rest works as in left-to-right.
  if (rtl) x = width - x;
  // Rounds down rather than towards zero: with columns 24 wide, x = 30 gives -0.25 and so -1,
  // which is rejected, where a plain cast would pick column 0 from the label area.
  const double column = std::floor((x - labelColumn) / slot);
  // The constant is qualified because the local variable of the same name hides it.
  const double row = std::floor(y / heatmap_metrics::row);
  if (column < 0 || column >= double(model.columns.size()) || row < 0 ||
      row >= double(model.rows.size()))
    return std::nullopt;
  return HeatmapSlot{model.rows[qsizetype(row)], model.columns[qsizetype(column)]};
}

QRectF HeatmapPainter::cellRect(qsizetype row, qsizetype column, double width) const {
  const double slot = heatmapSlotWidth(width, m_model->columns.size());
  // At width 276 with 10 columns a slot is 24 wide: column 0 starts at 37 left-to-right and at 217
  // right-to-left, each 22 wide after the insets.
  const double left = m_rtl ? width - (double(column) * slot + labelColumn) - slot + cellInset
                            : double(column) * slot + labelColumn + cellInset;
  const double top = double(row) * heatmap_metrics::row + cellInset;
  return {left, top, slot - 2 * cellInset, heatmap_metrics::row - 2 * cellInset};
}

QColor HeatmapPainter::fillOf(const HeatmapSlot &slot) const {
  const auto cell = m_model->cells.constFind(slot);
  if (cell == m_model->cells.constEnd()) {
    QColor empty = m_baseColour;
    empty.setAlphaF(emptyOpacity);
    return empty;
  }
  const qint64 max = heatmapMaxRevenue(*m_model);
  // A best revenue of 0 gives ratio 0 instead of a division by zero, so cells with bills alone get
  // the starting tint.
  const double ratio = max > 0 ? double(cell->revenue()) / double(max) : 0;
  // The ramp begins above the base colour: half of the best revenue gives 0.2 + 0.8 × 0.5 = 0.6 of
  // the way to the full colour.
  return lerpColour(m_baseColour, m_fullColour, rampStart + (1 - rampStart) * ratio);
}

void HeatmapPainter::paint(QPainter &p, const QSizeF &size) const {
  // The cell helpers below use the model without checking it, so this return has to come first.
  if (!m_model) return;
  const double w = size.width();
  p.setRenderHint(QPainter::Antialiasing);
  const QFontMetricsF fm(m_labelFont);
  for (qsizetype j = 0; j < m_model->rows.size(); ++j) {
    // Weekday label.
    const QString label = fm.elidedText(j < m_rowLabels.size() ? m_rowLabels[j] : QString(),
                                        Qt::ElideRight, labelMax);
    const double labelWidth = fm.horizontalAdvance(label);
    const double x = m_rtl ? w - labelWidth : 0;
    const double y = double(j) * heatmap_metrics::row + (heatmap_metrics::row - fm.height()) / 2;
    p.setFont(m_labelFont);
    p.setPen(m_labelColour);
    p.drawText(QRectF(x, y, labelWidth + 1, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    // Cells.
    p.setPen(Qt::NoPen);
    for (qsizetype l = 0; l < m_model->columns.size(); ++l) {
      const HeatmapSlot slot{m_model->rows[j], m_model->columns[l]};
      p.setBrush(fillOf(slot));
      p.drawRoundedRect(cellRect(j, l, w), radius, radius);
    }
  }
  // The selected slot last, over its neighbours.
  if (m_selected) {
    const qsizetype j = m_model->rows.indexOf(m_selected->first);
    const qsizetype l = m_model->columns.indexOf(m_selected->second);
    // A selection whose weekday or hour is not in this grid is not outlined.
    if (j >= 0 && l >= 0) {
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(m_selectionColour, outline));
      p.drawRoundedRect(cellRect(j, l, w), radius, radius);
    }
  }
}

bool HeatmapPainter::shouldRepaint(const HeatmapPainter &old) const {
  // Models are compared by pointer, not by content, so new figures are noticed when they come in a
  // new model object.
  return old.m_model != m_model || old.m_selected != m_selected ||
         old.m_fullColour != m_fullColour || old.m_baseColour != m_baseColour ||
         old.m_rtl != m_rtl || old.m_labelFont != m_labelFont || old.m_labelColour != m_labelColour;
}
