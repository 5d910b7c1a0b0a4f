#include "features/reports/bar_chart_painter.h"

#include "design/image_bands.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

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

QRectF BarChartPainter::barRectOf(qsizetype j, qint64 value, qint64 max, const QSizeF &size,
                                  const BarChartGeometry &g) const {
  const double w = size.width(), h = size.height();
  const double barHeight = std::max(double(value) * h / double(max), kBarMinHeight);
  // Right to left, the first day stands at the right edge.
  const double left =
      m_rtl ? w - double(j + 1) * g.slot + g.gap / 2 : double(j) * g.slot + g.gap / 2;
  return QRectF(left, h - barHeight, g.barWidth, barHeight);
}

std::optional<QRectF> BarChartPainter::barRect(qsizetype j, const QSizeF &size) const {
  const qint64 max = maxValue();
  if (!m_values || max <= 0 || j < 0 || j >= m_values->size()) return std::nullopt;
  const qint64 v = (*m_values)[j];
  if (v <= 0) return std::nullopt;
  return barRectOf(j, v, max, size, barChartGeometry(size.width(), m_values->size()));
}

namespace {

// A bar with its top corners rounded by `r`.
QPainterPath barPathOf(const QRectF &bar, double r) {
  QPainterPath path;
  path.moveTo(bar.left(), bar.bottom());
  path.lineTo(bar.left(), bar.top() + r);
  path.arcTo(QRectF(bar.left(), bar.top(), 2 * r, 2 * r), 180, -90);
  path.lineTo(bar.right() - r, bar.top());
  path.arcTo(QRectF(bar.right() - 2 * r, bar.top(), 2 * r, 2 * r), 90, -90);
  path.lineTo(bar.right(), bar.bottom());
  path.closeSubpath();
  return path;
}

}  // namespace

QPainterPath BarChartPainter::barPath(qsizetype j, const QSizeF &size) const {
  const std::optional<QRectF> bar = barRect(j, size);
  if (!bar) return {};
  return barPathOf(*bar,
                   std::min(barChartGeometry(size.width(), m_values->size()).radius, bar->height()));
}

namespace {

// Fills bars' paths as `painter` would, their rows in between blended from one of them. Below
// its rounded top and above its last row every row of a bar is covered alike, yet the raster
// engine works each one out again: a year of bars is hundreds of tall thin paths. A bar's top
// rows, one row past them and its last rows are filled as its path into a small image, the
// very pixels the path leaves there, and blended with that one row repeated between them; a
// blend of those pixels gives what filling them did.
class BarRows {
 public:
  // For bars up to `widest` device pixels wide with their top within `radius`, whose painter
  // lands `origin` at the chart's top-left; `height` is the chart's in device pixels.
  BarRows(QPainter &painter, const QPoint &origin, double widest, double radius, int height)
      : m_painter(painter),
        m_origin(origin),
        m_width(int(std::ceil(widest)) + 3),
        m_topRows(int(std::ceil(radius)) + 3),
        m_rows(m_width, m_topRows + kLastRows, QImage::Format_ARGB32_Premultiplied),
        m_whole(m_width, std::max(1, height + 2), QImage::Format_ARGB32_Premultiplied) {
    m_rows.fill(Qt::transparent);
    m_on.begin(&m_rows);
    m_on.setRenderHints(painter.renderHints());
    m_on.setPen(Qt::NoPen);
  }

  void fill(const QPainterPath &path, const QRectF &bar, double radius, const QColor &colour) {
    // In device rows: the first, the one past the top's curve that the middle repeats, the
    // first of the last rows and the end.
    const double top = bar.top() + m_origin.y();
    const double bottom = bar.bottom() + m_origin.y();
    const int first = int(std::floor(top));
    const int repeated = int(std::ceil(top + radius)) + 1;
    const int lastRows = int(std::floor(bottom)) - 1;
    const int end = int(std::ceil(bottom));
    const int left = int(std::floor(bar.left() + m_origin.x())) - 1;
    const int width = int(std::ceil(bar.right() + m_origin.x())) + 1 - left;
    const int topRows = repeated + 1 - first;
    constexpr int kFewestRepeated = 4;
    if (lastRows - repeated - 1 < kFewestRepeated || width > m_width || topRows > m_topRows ||
        end - lastRows > kLastRows || end - first > m_whole.height()) {
      m_painter.fillPath(path, colour);
      return;
    }
    const qsizetype stride = m_rows.bytesPerLine();
    uchar *rows = m_rows.bits();
    std::memset(rows, 0, size_t(stride) * size_t(m_rows.height()));
    m_on.resetTransform();  // the clips are given in the image's own pixels
    m_on.setClipRect(QRect(0, 0, width, topRows));
    m_on.setTransform(QTransform::fromTranslate(m_origin.x() - left, m_origin.y() - first));
    m_on.fillPath(path, colour);
    m_on.resetTransform();
    m_on.setClipRect(QRect(0, m_topRows, width, end - lastRows));
    m_on.setTransform(
        QTransform::fromTranslate(m_origin.x() - left, m_origin.y() - lastRows + m_topRows));
    m_on.fillPath(path, colour);
    const qsizetype wholeStride = m_whole.bytesPerLine();
    uchar *whole = m_whole.bits();
    const auto copyRow = [&](int from, int to) {
      std::memcpy(whole + to * wholeStride, rows + from * stride, size_t(width) * sizeof(QRgb));
    };
    for (int y = 0; y < topRows; ++y) copyRow(y, y);
    for (int y = repeated + 1; y < lastRows; ++y) copyRow(topRows - 1, y - first);
    for (int y = lastRows; y < end; ++y) copyRow(m_topRows + y - lastRows, y - first);
    drawImageInBands(m_painter, QPointF(left - m_origin.x(), first - m_origin.y()), m_whole,
                     QRect(0, 0, width, end - first));
  }

 private:
  static constexpr int kLastRows = 2;
  QPainter &m_painter;
  QPoint m_origin;
  int m_width;
  int m_topRows;
  QImage m_rows;   // a bar's top rows, then its last rows
  QImage m_whole;  // a bar's rows put together
  QPainter m_on;
};

}  // namespace

void BarChartPainter::paint(QPainter &p, const QSizeF &size) const {
  const qint64 max = maxValue();
  if (!m_values || m_values->isEmpty() || max <= 0) return;
  const double w = size.width(), h = size.height();
  p.setRenderHint(QPainter::Antialiasing);
  // Guides: the baseline and the middle.
  p.setPen(QPen(m_guideColour, 1));
  p.drawLine(QPointF(0, h - 0.5), QPointF(w, h - 0.5));
  p.drawLine(QPointF(0, h / 2), QPointF(w, h / 2));
  // Bars, top corners rounded.
  const BarChartGeometry g = barChartGeometry(w, m_values->size());
  p.setPen(Qt::NoPen);
  // On whole pixels of an image a bar's middle rows are blended from one of them.
  std::optional<BarRows> byRows;
  if (p.device() && p.device()->devType() == QInternal::Image && landsOnWholePixels(p))
    byRows.emplace(p, p.deviceTransform().map(QPointF(0, 0)).toPoint(), g.barWidth, g.radius,
                   int(std::ceil(h)));
  for (qsizetype j = 0; j < m_values->size(); ++j) {
    const qint64 v = (*m_values)[j];
    if (v <= 0) continue;
    const QRectF bar = barRectOf(j, v, max, size, g);
    const double r = std::min(g.radius, bar.height());
    const QPainterPath path = barPathOf(bar, r);
    const QColor &colour = highlighted(j) ? m_barColour : m_dimColour;
    if (byRows)
      byRows->fill(path, bar, r, colour);
    else
      p.fillPath(path, colour);
  }
}

bool BarChartPainter::shouldRepaint(const BarChartPainter &old) const {
  return !(old.m_values == m_values && old.m_selected == m_selected && old.m_peak == m_peak &&
           old.m_barColour == m_barColour && old.m_rtl == m_rtl);
}
