#pragma once

#include "design/glass_surface.h"
#include "design/kit_accessible.h"
#include "features/reports/bar_chart_painter.h"
#include "features/reports/report_summary.h"

#include <QImage>

#include <functional>
#include <optional>

class KitText;
class Translations;

// One point per calendar day from `from` to `to`, both included: the day's row, or 0 for a
// day without one (of two rows of one day the later wins).
QList<DailyRevenuePoint> dailyRevenuePoints(const QDate &from, const QDate &to,
                                            const QList<DailyRevenuePoint> &days);
// The index of the day with the greatest revenue, the earliest among equals; none without days.
std::optional<qsizetype> bestDayIndex(const QList<DailyRevenuePoint> &points);

// The bars of the chart with their pointer and key handling: a press or a drag selects the day
// under the pointer and the end of a drag returns to the best day; the arrow keys, Home and End
// move the selection, and each bar is a node of its own for readers.
class DailyRevenueBars : public KitWidget {
  Q_OBJECT
 public:
  DailyRevenueBars(BarChartPainter::Values values, qsizetype peak, QWidget *parent = nullptr);

  // New days in place, keeping focus; the selection is the caller's to keep or clear.
  void setValues(BarChartPainter::Values values, qsizetype peak);
  // What a reader hears for each bar, one per day: named when a reader asks, not for every
  // day of every new report.
  using Names = std::function<QString(qsizetype)>;
  void setBarNames(Names names) { m_names = std::move(names); }
  std::optional<qsizetype> selectedIndex() const { return m_selected; }
  void setSelectedIndex(std::optional<qsizetype> index);
  BarChartPainter painter() const;

  KitAccessibleTraits accessibleTraits() const override;
  int accessibleItemCount() const override;
  KitAccessibleItem accessibleItem(int index) const override;

 signals:
  void selectionChanged();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void kitChanged() override;

 private:
  void selectAt(double x);
  qsizetype count() const { return m_values ? m_values->size() : 0; }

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
  Names m_names;
  double m_pressX = 0;
  bool m_dragging = false;
  bool m_focusShown = false;
};

// The dimmed bars' colour: the accent at 45 % over the card, taken towards the secondary text
// colour until it stands 3:1 from the card, so that the days around the highlight stay legible.
QColor barChartDimColour(const GlassPalette &palette);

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
  void clearArea();
  void updateHeadline();
  // A day as the title row and readers give it: its date and revenue.
  QString barText(const DailyRevenuePoint &point) const;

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
