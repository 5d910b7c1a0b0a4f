#pragma once

#include "design/glass_surface.h"
#include "features/reports/bar_chart_painter.h"
#include "features/reports/report_summary.h"

#include <QImage>

#include <optional>

class KitText;
class Translations;

// One point per calendar day from `from` to `to`, both included: the day's row, or 0 for a
// day without one (of two rows of one day the later wins).
QList<DailyRevenuePoint> dailyRevenuePoints(const QDate &from, const QDate &to,
                                            const QList<DailyRevenuePoint> &days);
// The index of the day with the greatest revenue, the earliest among equals; none without days.
std::optional<qsizetype> bestDayIndex(const QList<DailyRevenuePoint> &points);

// The bars of the chart with their pointer handling: a press or a drag selects the day under
// the pointer, letting go returns to the best day.
class DailyRevenueBars : public KitWidget {
  Q_OBJECT
 public:
  DailyRevenueBars(BarChartPainter::Values values, qsizetype peak, QWidget *parent = nullptr);

  std::optional<qsizetype> selectedIndex() const { return m_selected; }
  void setSelectedIndex(std::optional<qsizetype> index);
  BarChartPainter painter() const;

 signals:
  void selectionChanged();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void kitChanged() override;

 private:
  void selectAt(double x);

  struct KeptFrame {
    QImage image;
    std::optional<BarChartPainter> painter;
  };
  std::optional<KeptFrame> m_frame;
  QSize m_frameSize;
  qreal m_frameRatio = 0;
  BarChartPainter::Values m_values;
  qsizetype m_peak;
  std::optional<qsizetype> m_selected;
};

// The card of the overview that shows a period's revenue per day, names the best day and reads
// out the day under the pointer.
class DailyRevenueChart : public GlassSurface {
  Q_OBJECT
 public:
  DailyRevenueChart(const Translations &translations, const ReportSummary &summary,
                    QWidget *parent = nullptr);

  // A new period clears the selection; the same period with new figures keeps it.
  void setSummary(const ReportSummary &summary);

  const QList<DailyRevenuePoint> &points() const { return m_points; }
  DailyRevenueBars *bars() const { return m_bars; }
  // The text at the end of the title row.
  QString headline() const;
  QWidget *chartArea() const { return m_area; }

 private:
  void rebuild(std::optional<qsizetype> keepSelection);
  void updateHeadline();

  const Translations &m_translations;
  ReportSummary m_summary;
  QList<DailyRevenuePoint> m_points;
  std::optional<qsizetype> m_best;
  QWidget *m_area = nullptr;
  DailyRevenueBars *m_bars = nullptr;
  KitText *m_headline = nullptr;
  KitText *m_start = nullptr;
  KitText *m_end = nullptr;
};
