#include "features/reports/daily_revenue_chart.h"

#include "design/image_bands.h"

#include "core/i18n/translations.h"
#include "design/kit_text.h"
#include "features/reports/report_card.h"
#include "features/reports/report_metrics.h"
#include "features/reports/report_money.h"
#include "features/reports/report_period_label.h"

#include <QHBoxLayout>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
constexpr int kChartHeight = 132;
constexpr int kChartTitleGap = 12;
constexpr int kChartAxisGap = 8;
constexpr double kChartDimOpacity = 0.45;
}  // namespace

QList<DailyRevenuePoint> dailyRevenuePoints(const QDate &from, const QDate &to,
                                            const QList<DailyRevenuePoint> &days) {
  QHash<QDate, qint64> byDay;
  for (const DailyRevenuePoint &day : days) byDay.insert(day.date, day.revenue);
  QList<DailyRevenuePoint> points;
  if (from.isValid() && to.isValid() && from <= to) points.reserve(from.daysTo(to) + 1);
  for (QDate day = from; day.isValid() && day <= to; day = day.addDays(1))
    points.append({day, byDay.value(day, 0)});
  return points;
}

std::optional<qsizetype> bestDayIndex(const QList<DailyRevenuePoint> &points) {
  std::optional<qsizetype> best;
  for (qsizetype i = 0; i < points.size(); ++i)
    if (!best || points[i].revenue > points[*best].revenue) best = i;
  return best;
}

DailyRevenueBars::DailyRevenueBars(BarChartPainter::Values values, qsizetype peak, QWidget *parent)
    : KitWidget(parent), m_values(std::move(values)), m_peak(peak) {
  setFixedHeight(kChartHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

BarChartPainter DailyRevenueBars::painter() const {
  QColor dim = glass().accent;
  dim.setAlphaF(kChartDimOpacity);
  return BarChartPainter(m_values, m_selected, m_peak, glass().accent, dim, glass().divider,
                         layoutDirection() == Qt::RightToLeft);
}

void DailyRevenueBars::setSelectedIndex(std::optional<qsizetype> index) {
  if (index == m_selected) return;
  m_selected = index;
  update();
  emit selectionChanged();
}

void DailyRevenueBars::selectAt(double x) {
  const std::optional<qsizetype> index = barChartIndexAt(
      x, width(), m_values ? m_values->size() : 0, layoutDirection() == Qt::RightToLeft);
  if (index) setSelectedIndex(index);
}

void DailyRevenueBars::paintEvent(QPaintEvent *) {
  QPainter p(this);
  // The bars as a kept picture: a year of bars is hundreds of fills, and pages repaint it on
  // every scroll or section jump while nothing about it changed.
  const BarChartPainter current = painter();
  const qreal dpr = devicePixelRatioF();
  if (!m_frame || m_frameSize != size() || m_frameRatio != dpr ||
      current.shouldRepaint(*m_frame->painter)) {
    QImage image((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter on(&image);
    current.paint(on, size());
    on.end();
    m_frame = KeptFrame{std::move(image), current};
    m_frameSize = size();
    m_frameRatio = dpr;
  }
  drawImageInBands(p, QPointF(0, 0), m_frame->image);
}

void DailyRevenueBars::kitChanged() {
  // Colours of another theme: the kept picture goes.
  m_frame.reset();
  KitWidget::kitChanged();
}

void DailyRevenueBars::mousePressEvent(QMouseEvent *event) {
  selectAt(event->position().x());
  event->accept();
}

void DailyRevenueBars::mouseMoveEvent(QMouseEvent *event) {
  if (event->buttons() & Qt::LeftButton) selectAt(event->position().x());
  event->accept();
}

void DailyRevenueBars::mouseReleaseEvent(QMouseEvent *event) {
  setSelectedIndex(std::nullopt);
  event->accept();
}

DailyRevenueChart::DailyRevenueChart(const Translations &translations, const ReportSummary &summary,
                                     QWidget *parent)
    : GlassSurface(reportCardStyle(report_metrics::tileInset), parent),
      m_translations(translations),
      m_summary(summary) {
  auto *column = new QWidget;
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto *titleRow = new QHBoxLayout;
  titleRow->setSpacing(report_metrics::rowGap);
  titleRow->addWidget(new KitText(translations.text(TextKey(u"reports.daily_revenue")),
                                  KitTextStyle::of(TextRole::titleSmall)),
                      1);
  m_headline = new KitText({}, KitTextStyle::of(TextRole::bodySmall)
                                   .tabularDigits()
                                   .aligned(Qt::AlignTrailing | Qt::AlignVCenter));
  titleRow->addWidget(m_headline);
  layout->addLayout(titleRow);
  layout->addSpacing(kChartTitleGap);
  m_area = new QWidget;
  m_area->setFixedHeight(kChartHeight);
  new QStackedLayout(m_area);
  layout->addWidget(m_area);
  layout->addSpacing(kChartAxisGap);
  auto *axis = new QHBoxLayout;
  const KitTextStyle axisStyle = KitTextStyle::of(TextRole::bodySmall).muted();
  m_start = new KitText({}, axisStyle);
  KitTextStyle endStyle = axisStyle;
  endStyle.alignment = Qt::AlignTrailing | Qt::AlignVCenter;
  m_end = new KitText({}, endStyle);
  // The axis repeats what the chart's label says.
  m_start->setAccessibleName({});
  m_end->setAccessibleName({});
  axis->addWidget(m_start, 1);
  axis->addWidget(m_end, 1);
  layout->addLayout(axis);
  setChild(column);
  rebuild(std::nullopt);
}

void DailyRevenueChart::setSummary(const ReportSummary &summary) {
  const bool samePeriod = summary.from() == m_summary.from() && summary.to() == m_summary.to();
  const std::optional<qsizetype> kept =
      samePeriod && m_bars ? m_bars->selectedIndex() : std::nullopt;
  m_summary = summary;
  rebuild(kept);
}

void DailyRevenueChart::rebuild(std::optional<qsizetype> keepSelection) {
  const QString locale = m_translations.locale();
  const QString currency = m_summary.report().currency();
  const QDate from = m_summary.from().value_or(QDate());
  const QDate to = m_summary.to().value_or(from);
  m_points = dailyRevenuePoints(from, to, m_summary.days());
  m_best = bestDayIndex(m_points);
  const bool hasSales = m_best && m_points[*m_best].revenue > 0;

  auto *stack = static_cast<QStackedLayout *>(m_area->layout());
  while (QLayoutItem *item = stack->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  m_bars = nullptr;
  if (hasSales) {
    auto values = std::make_shared<QList<qint64>>();
    values->reserve(m_points.size());
    for (const DailyRevenuePoint &point : m_points) values->append(point.revenue);
    m_bars = new DailyRevenueBars(std::move(values), *m_best);
    stack->addWidget(m_bars);
    connect(m_bars, &DailyRevenueBars::selectionChanged, this, [this] { updateHeadline(); });
    if (keepSelection && *keepSelection < m_points.size()) m_bars->setSelectedIndex(keepSelection);
    m_area->setAccessibleName(m_translations.text(
        TextKey(u"reports.chart_summary"),
        {{"days", QString::number(m_points.size())},
         {"total", reportMoney(m_translations, m_summary.report().revenue(), currency)},
         {"date", reportDayLabel(locale, m_points[*m_best].date, u"yMMMd")},
         {"best", reportMoney(m_translations, m_points[*m_best].revenue, currency)}}));
  } else {
    auto *none =
        new KitText(m_translations.text(TextKey(u"reports.no_sales")),
                    KitTextStyle::of(TextRole::bodyMedium).secondary().aligned(Qt::AlignCenter));
    none->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    stack->addWidget(none);
    m_area->setAccessibleName(m_translations.text(TextKey(u"reports.no_sales")));
  }
  m_start->setText(from.isValid() ? reportDayLabel(locale, from, u"MMMd") : QString());
  m_end->setText(to.isValid() ? reportDayLabel(locale, to, u"MMMd") : QString());
  updateHeadline();
}

QString DailyRevenueChart::headline() const {
  return m_headline->text();
}

void DailyRevenueChart::updateHeadline() {
  const QString locale = m_translations.locale();
  const QString currency = m_summary.report().currency();
  QString text;
  if (m_bars && m_bars->selectedIndex()) {
    const DailyRevenuePoint &point = m_points[*m_bars->selectedIndex()];
    text = reportDayLabel(locale, point.date, u"MMMd") + QStringLiteral(" · ") +
           reportMoney(m_translations, point.revenue, currency);
  } else if (m_best && m_points[*m_best].revenue > 0) {
    text = m_translations.text(TextKey(u"reports.best_day"),
                               {{"date", reportDayLabel(locale, m_points[*m_best].date, u"MMMd")}});
  }
  m_headline->setText(text);
}
