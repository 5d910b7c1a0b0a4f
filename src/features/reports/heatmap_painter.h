#pragma once

#include "features/reports/heatmap_model.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <memory>
#include <optional>

class QPainter;

namespace heatmap_metrics {
inline constexpr double labelColumn = 36;  // Weekday labels, start side.
inline constexpr double labelMax = 32;     // Widest a weekday label is laid out.
inline constexpr double row = 24;
inline constexpr double cellInset = 1;
inline constexpr double radius = 4;
inline constexpr double outline = 2;  // Selected slot.
inline constexpr double emptyOpacity = 0.35;
inline constexpr double rampStart = 0.2;  // Tint of a cell with bills but no revenue.
inline constexpr int hourStrip = 16;
inline constexpr int hourGap = 4;
}  // namespace heatmap_metrics

// The width of one hour column at a grid width.
double heatmapSlotWidth(double width, qsizetype columns);
// Every how many columns an hour label stands.
int heatmapLabelStep(qsizetype columns);
// The slot under (x, y) of a grid `width` wide, or none outside the cells.
std::optional<HeatmapSlot> heatmapSlotAt(const HeatmapModel &model, double x, double y,
                                         double width, bool rtl);

// Paints the heat map: weekday labels, a rounded cell per slot tinted by its revenue against
// the best one, and the outline of the selected slot.
class HeatmapPainter {
 public:
  using Model = std::shared_ptr<const HeatmapModel>;

  HeatmapPainter(Model model, QStringList rowLabels, QFont labelFont, QColor labelColour,
                 QColor baseColour, QColor fullColour, std::optional<HeatmapSlot> selected,
                 QColor selectionColour, bool rtl)
      : m_model(std::move(model)),
        m_rowLabels(std::move(rowLabels)),
        m_labelFont(std::move(labelFont)),
        m_labelColour(labelColour),
        m_baseColour(baseColour),
        m_fullColour(fullColour),
        m_selected(selected),
        m_selectionColour(selectionColour),
        m_rtl(rtl) {}

  void paint(QPainter &painter, const QSizeF &size) const;
  bool shouldRepaint(const HeatmapPainter &old) const;

  QRectF cellRect(qsizetype row, qsizetype column, double width) const;
  QColor fillOf(const HeatmapSlot &slot) const;

 private:
  Model m_model;
  QStringList m_rowLabels;
  QFont m_labelFont;
  QColor m_labelColour;
  QColor m_baseColour;
  QColor m_fullColour;
  std::optional<HeatmapSlot> m_selected;
  QColor m_selectionColour;
  bool m_rtl;
};
