#pragma once

#include <QColor>
#include <QPainterPath>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <optional>

class QPainter;

// The slot, gap, bar width and corner radius of n bars across a width.
struct BarChartGeometry {
  double slot = 0;
  double gap = 0;
  double barWidth = 0;
  double radius = 0;
};
BarChartGeometry barChartGeometry(double width, qsizetype count);

// Paints the daily revenue bars: two guide lines and one bar per day above 0, the best day
// (or the selected one) in full accent and the rest dimmed.
class BarChartPainter {
 public:
  // Shared so that a new painter over the same days can tell it holds the very same list.
  using Values = std::shared_ptr<const QList<qint64>>;

  BarChartPainter(Values values, std::optional<qsizetype> selected, qsizetype peak,
                  QColor barColour, QColor dimColour, QColor guideColour, bool rtl)
      : m_values(std::move(values)),
        m_selected(selected),
        m_peak(peak),
        m_barColour(barColour),
        m_dimColour(dimColour),
        m_guideColour(guideColour),
        m_rtl(rtl) {}

  void paint(QPainter &painter, const QSizeF &size) const;
  bool shouldRepaint(const BarChartPainter &old) const;

  // The bar of day j, or none for a day that gets no bar.
  std::optional<QRectF> barRect(qsizetype j, const QSizeF &size) const;
  // The outline that bar is filled as; empty for a day without one.
  QPainterPath barPath(qsizetype j, const QSizeF &size) const;
  bool highlighted(qsizetype j) const;

 private:
  qint64 maxValue() const;
  QRectF barRectOf(qsizetype j, qint64 value, qint64 max, const QSizeF &size,
                   const BarChartGeometry &g) const;

  Values m_values;
  std::optional<qsizetype> m_selected;
  qsizetype m_peak;
  QColor m_barColour;
  QColor m_dimColour;
  QColor m_guideColour;
  bool m_rtl;
};

// The day under x in a chart of `count` days across `width` (mirrored right to left), or
// none when there are no days or no width.
std::optional<qsizetype> barChartIndexAt(double x, double width, qsizetype count, bool rtl);
