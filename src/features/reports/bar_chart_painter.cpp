#include "features/reports/bar_chart_painter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kBarGapShare = 0.3;  // Of a slot, up to kBarGapMax.
constexpr double kBarGapMax = 6;
constexpr double kBarMinWidth = 1;
constexpr double kBarMaxRadius = 4;
constexpr double kBarMinHeight = 2;
}  // namespace

BarChartGeometry barChartGeometry(double width, qsizetype count) {
  BarChartGeometry g;
  if (count <= 0) return g;
  g.slot = width / double(count);
  g.gap = std::min(kBarGapShare * g.slot, kBarGapMax);
  g.barWidth = std::max(g.slot - g.gap, kBarMinWidth);
  g.radius = std::min(g.barWidth / 2, kBarMaxRadius);
  return g;
}

std::optional<qsizetype> barChartIndexAt(double x, double width, qsizetype count, bool rtl) {
  if (count <= 0 || width <= 0) return std::nullopt;
  if (rtl) x = width - x;
  const auto index = qsizetype(std::floor(x / width * double(count)));
  return std::clamp<qsizetype>(index, 0, count - 1);
}

qint64 BarChartPainter::maxValue() const {
  qint64 max = 0;
  if (m_values)
    for (qint64 v : *m_values) max = std::max(max, v);
  return max;
}

bool BarChartPainter::highlighted(qsizetype j) const {
  return m_selected ? j == *m_selected : j == m_peak;
}

std::optional<QRectF> BarChartPainter::barRect(qsizetype j, const QSizeF &size) const {
  const qint64 max = maxValue();
  if (!m_values || max <= 0 || j < 0 || j >= m_values->size()) return std::nullopt;
  const qint64 v = (*m_values)[j];
  if (v <= 0) return std::nullopt;
  const double w = size.width(), h = size.height();
  const BarChartGeometry g = barChartGeometry(w, m_values->size());
  const double barHeight = std::max(double(v) * h / double(max), kBarMinHeight);
  // Right to left, the first day stands at the right edge.
  const double left =
      m_rtl ? w - double(j + 1) * g.slot + g.gap / 2 : double(j) * g.slot + g.gap / 2;
  return QRectF(left, h - barHeight, g.barWidth, barHeight);
}

void BarChartPainter::paint(QPainter &p, const QSizeF &size) const {
  if (!m_values || m_values->isEmpty() || maxValue() <= 0) return;
  const double w = size.width(), h = size.height();
  p.setRenderHint(QPainter::Antialiasing);
  // Guides: the baseline and the middle.
  p.setPen(QPen(m_guideColour, 1));
  p.drawLine(QPointF(0, h - 0.5), QPointF(w, h - 0.5));
  p.drawLine(QPointF(0, h / 2), QPointF(w, h / 2));
  // Bars, top corners rounded.
  const double radius = barChartGeometry(w, m_values->size()).radius;
  p.setPen(Qt::NoPen);
  for (qsizetype j = 0; j < m_values->size(); ++j) {
    const std::optional<QRectF> bar = barRect(j, size);
    if (!bar) continue;
    const double r = std::min(radius, bar->height());
    QPainterPath path;
    path.moveTo(bar->left(), bar->bottom());
    path.lineTo(bar->left(), bar->top() + r);
    path.arcTo(QRectF(bar->left(), bar->top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(bar->right() - r, bar->top());
    path.arcTo(QRectF(bar->right() - 2 * r, bar->top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(bar->right(), bar->bottom());
    path.closeSubpath();
    p.fillPath(path, highlighted(j) ? m_barColour : m_dimColour);
  }
}

bool BarChartPainter::shouldRepaint(const BarChartPainter &old) const {
  return !(old.m_values == m_values && old.m_selected == m_selected && old.m_peak == m_peak &&
           old.m_barColour == m_barColour && old.m_rtl == m_rtl);
}
