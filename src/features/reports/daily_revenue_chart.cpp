/*
 * Draws a period's revenue as one bar per day and lets a press, a drag or the keys pick a day. The
 * card fills the days without figures with zero, finds the best day and hands values, names and
 * that index to the bars, or shows a text when nothing was sold. The bars own the selection and
 * signal its changes, and the card then rewrites its headline. A selected index is looked up in
 * the card's own points, so points, values and names must keep the same order and length.
 */
#include "features/reports/daily_revenue_chart.h"

#include "design/image_bands.h"

#include "core/i18n/translations.h"
#include "design/kit_text.h"
#include "features/reports/report_card.h"
#include "features/reports/report_metrics.h"
#include "features/reports/report_money.h"
#include "features/reports/report_period_label.h"

#include "design/colour_math.h"
#include "design/design_tokens.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kChartHeight = 132;
constexpr int kChartTitleGap = 12;
constexpr int kChartAxisGap = 8;
constexpr double kChartDimOpacity = 0.45;
constexpr double kChartDimContrast = 3.3;  // 3:1 with room for the glass under the card
constexpr int kChartDimSteps = 20;
constexpr double kChartFocusRadius = 6;
}  // namespace

QList<DailyRevenuePoint> dailyRevenuePoints(const QDate &from, const QDate &to,
                                            const QList<DailyRevenuePoint> &days) {
  // If a date comes twice, the later entry replaces the earlier one.
  QHash<QDate, qint64> byDay;
  for (const DailyRevenuePoint &day : days) byDay.insert(day.date, day.revenue);
  QList<DailyRevenuePoint> points;
  // daysTo() leaves out the first day: 1 to 3 March gives 2, for three points. An invalid date or
  // a reversed range yields an empty list.
  if (from.isValid() && to.isValid() && from <= to) points.reserve(from.daysTo(to) + 1);
  for (QDate day = from; day.isValid() && day <= to; day = day.addDays(1))
    points.append({day, byDay.value(day, 0)});
  return points;
}

// The strict comparison keeps the earliest of equal days: 5, 9, 9 gives index 1. With nothing but
// zeros it still gives 0, so callers must check the revenue too; only an empty list gives no
// index.
std::optional<qsizetype> bestDayIndex(const QList<DailyRevenuePoint> &points) {
  std::optional<qsizetype> best;
  for (qsizetype i = 0; i < points.size(); ++i)
    if (!best || points[i].revenue > points[*best].revenue) best = i;
  return best;
}

QColor barChartDimColour(const GlassPalette &palette) {
  // The card is the strong fill at solid glass and the lighter one over the page at full glass.
  const QColor dense = palette.glassBase();
  const QColor clear = compositeOver(palette.glassFill, palette.background);
  const QColor dimmed = compositeOver(withAlpha(palette.accent, kChartDimOpacity), dense);
  const QColor secondary = compositeOver(palette.textSecondary, dense);
  // The lower of the two contrasts decides, since the card can look like either background.
  const auto legible = [&](const QColor &c) {
    return std::min(contrastRatio(c, dense), contrastRatio(c, clear)) >= kChartDimContrast;
  };
  // Starts at the translucent accent and moves a twentieth at a time towards the secondary text
  // colour, stopping at the first legible step. Step 20 is the secondary colour itself, taken even
  // if it misses the contrast.
  QColor dim = dimmed;
  for (int step = 1; step <= kChartDimSteps && !legible(dim); ++step)
    dim = lerpColour(dimmed, secondary, double(step) / kChartDimSteps);
  return dim;
}

DailyRevenueBars::DailyRevenueBars(BarChartPainter::Values values, qsizetype peak, QWidget *parent)
    : KitWidget(parent), m_values(std::move(values)), m_peak(peak) {
  setFixedHeight(kChartHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFocusPolicy(Qt::StrongFocus);
}

// A selection survives as long as its index still exists: index 30 goes when only 28 values
// arrive. Dropping it emits selectionChanged(), so the owner's own data must already be up to date
// when it calls this.
void DailyRevenueBars::setValues(BarChartPainter::Values values, qsizetype peak) {
  m_values = std::move(values);
  m_peak = peak;
  if (m_selected && *m_selected >= count()) setSelectedIndex(std::nullopt);
  update();
}

BarChartPainter DailyRevenueBars::painter() const {
  return BarChartPainter(m_values, m_selected, m_peak, glass().accent, barChartDimColour(glass()),
                         glass().divider, layoutDirection() == Qt::RightToLeft);
}

KitAccessibleTraits DailyRevenueBars::accessibleTraits() const {
  return accessibleRoleOnly(QAccessible::List);
}

int DailyRevenueBars::accessibleItemCount() const {
  return int(count());
}

KitAccessibleItem DailyRevenueBars::accessibleItem(int index) const {
  const BarChartGeometry g = barChartGeometry(width(), count());
  // From right to left the first slot lies at the right edge: with a width of 300 and slots of 30,
  // index 0 starts at 270.
  const double start =
      layoutDirection() == Qt::RightToLeft ? width() - (index + 1) * g.slot : index * g.slot;
  return {m_names.value(index), QRectF(start, 0, g.slot, height()).toAlignedRect(),
          m_selected == index};
}

// An unchanged index returns early, so a drag within one bar causes no repaint, signal or repeated
// announcement. Listeners run before the reader is told, and it is told only while the bars have
// focus.
void DailyRevenueBars::setSelectedIndex(std::optional<qsizetype> index) {
  if (index == m_selected) return;
  m_selected = index;
  update();
  emit selectionChanged();
  if (m_selected && hasFocus()) announceItemFocus(this, int(*m_selected));
}

void DailyRevenueBars::selectAt(double x) {
  const std::optional<qsizetype> index =
      barChartIndexAt(x, width(), count(), layoutDirection() == Qt::RightToLeft);
  // A position that belongs to no bar leaves the selection as it was.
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
    // The image is sized in device pixels but painted in widget coordinates: 300 by 132 at a ratio
    // of 2 makes 600 by 264 pixels.
    QImage image((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter on(&image);
    current.paint(on, size());
    // The painter must let go of the image before it is moved into the kept frame.
    on.end();
    // The chart painter is kept beside its picture, so the next paint can compare against what was
    // drawn.
    m_frame = KeptFrame{std::move(image), current};
    m_frameSize = size();
    m_frameRatio = dpr;
  }
  drawImageInBands(p, QPointF(0, 0), m_frame->image);
  // The focus ring goes on top of the kept picture and not into it, so gaining or losing focus
  // does not redraw the bars.
  if (m_focusShown && hasFocus()) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(glass().seed, tokens::size::focusRing));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kChartFocusRadius, kChartFocusRadius);
  }
}

void DailyRevenueBars::kitChanged() {
  // Colours of another theme: the kept picture goes.
  m_frame.reset();
  KitWidget::kitChanged();
}

void DailyRevenueBars::mousePressEvent(QMouseEvent *event) {
  m_pressX = event->position().x();
  m_dragging = false;
  selectAt(m_pressX);
  event->accept();
}

void DailyRevenueBars::mouseMoveEvent(QMouseEvent *event) {
  if (event->buttons() & Qt::LeftButton) {
    const double x = event->position().x();
    // Small movements during a click stay below the drag distance; counted as a drag, they would
    // clear the selection on release. Once a drag has begun it stays one, even back at the press
    // point.
    if (!m_dragging && std::abs(x - m_pressX) >= QApplication::startDragDistance())
      m_dragging = true;
    if (m_dragging) selectAt(x);
  }
  event->accept();
}

void DailyRevenueBars::mouseReleaseEvent(QMouseEvent *event) {
  // Only the end of a drag lets go of the day: a plain click keeps it to be read.
  if (m_dragging) setSelectedIndex(std::nullopt);
  m_dragging = false;
  event->accept();
}

void DailyRevenueBars::keyPressEvent(QKeyEvent *event) {
  const qsizetype n = count();
  const int key = event->key();
  if (n == 0 ||
      (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Home && key != Qt::Key_End))
    return KitWidget::keyPressEvent(event);
  // The first arrow lands on the day already highlighted; later ones step in reading order.
  const qsizetype from = m_selected.value_or(std::max<qsizetype>(m_peak, 0));
  // Right to left, the Right arrow goes to the earlier day, as from index 4 to 3.
  const int forward = layoutDirection() == Qt::RightToLeft ? -1 : 1;
  // Without a selection an arrow leaves this as it is, and so lands on the peak, or on 0 when the
  // peak is negative.
  qsizetype to = from;
  if (key == Qt::Key_Home) to = 0;
  if (key == Qt::Key_End) to = n - 1;
  if (m_selected && key == Qt::Key_Right) to = from + forward;
  if (m_selected && key == Qt::Key_Left) to = from - forward;
  // Using a key brings up the focus ring even if a click gave the focus.
  m_focusShown = true;
  update();
  // At the ends the clamp holds the index: Left from 0 gives -1, then 0 again, which changes
  // nothing and emits nothing.
  setSelectedIndex(std::clamp<qsizetype>(to, 0, n - 1));
  event->accept();
}

void DailyRevenueBars::focusInEvent(QFocusEvent *event) {
  m_focusShown = event->reason() != Qt::MouseFocusReason;
  update();
  // Coming back to the chart, a reader hears the day that is still selected.
  if (m_selected) announceItemFocus(this, int(*m_selected));
  KitWidget::focusInEvent(event);
}

void DailyRevenueBars::focusOutEvent(QFocusEvent *event) {
  // Repaints without the ring, as painting asks hasFocus() again.
  update();
  KitWidget::focusOutEvent(event);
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
  // The area has the height of the bars, so the card does not jump when the text for no sales
  // takes their place.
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
  m_start->hideFromReaders();
  m_end->hideFromReaders();
  axis->addWidget(m_start, 1);
  axis->addWidget(m_end, 1);
  layout->addLayout(axis);
  setChild(column);
  // Comes last because it fills the headline, the area and the axis labels created above.
  rebuild(std::nullopt);
}

void DailyRevenueChart::setSummary(const ReportSummary &summary) {
  const bool samePeriod = summary.from() == m_summary.from() && summary.to() == m_summary.to();
  // An index stands for the same day only within the same period, so another range drops it. It is
  // read before rebuild(), which may delete the bars.
  const std::optional<qsizetype> kept =
      samePeriod && m_bars ? m_bars->selectedIndex() : std::nullopt;
  m_summary = summary;
  rebuild(kept);
}

void DailyRevenueChart::rebuild(std::optional<qsizetype> keepSelection) {
  const QString locale = m_translations.locale();
  const QString currency = m_summary.report().currency();
  // Without a start there are no points, and the card shows the text for no sales; without an end
  // the period is the single start day.
  const QDate from = m_summary.from().value_or(QDate());
  const QDate to = m_summary.to().value_or(from);
  // Points and best day are renewed before the bars are touched, because setValues() can emit
  // selectionChanged() and the headline then reads them.
  m_points = dailyRevenuePoints(from, to, m_summary.days());
  m_best = bestDayIndex(m_points);
  const bool hasSales = m_best && m_points[*m_best].revenue > 0;

  auto *stack = static_cast<QStackedLayout *>(m_area->layout());
  QString label = m_translations.text(TextKey(u"reports.no_sales"));
  if (hasSales) {
    auto values = std::make_shared<QList<qint64>>();
    values->reserve(m_points.size());
    QStringList names;
    names.reserve(m_points.size());
    for (const DailyRevenuePoint &point : m_points) {
      values->append(point.revenue);
      names << barText(point);
    }
    // The bars stay the same widget across new figures, so focus and selection survive them.
    if (m_bars) {
      m_bars->setValues(std::move(values), *m_best);
    } else {
      // Removes the text for no sales, if it was there, before the bars move in.
      clearArea();
      m_bars = new DailyRevenueBars(std::move(values), *m_best);
      stack->addWidget(m_bars);
      connect(m_bars, &DailyRevenueBars::selectionChanged, this, [this] { updateHeadline(); });
    }
    // The names go in before the selection, since selecting a day may announce it to a reader.
    m_bars->setBarNames(std::move(names));
    m_bars->setSelectedIndex(keepSelection && *keepSelection < m_points.size() ? keepSelection
                                                                               : std::nullopt);
    label = m_translations.text(
        TextKey(u"reports.chart_summary"),
        {{"days", QString::number(m_points.size())},
         {"total", reportMoney(m_translations, m_summary.report().revenue(), currency)},
         {"date", reportDayLabel(locale, m_points[*m_best].date, u"yMMMd")},
         {"best", reportMoney(m_translations, m_points[*m_best].revenue, currency)}});
    m_bars->setAccessibleName(label);
  } else if (m_bars || stack->count() == 0) {
    // Reached when bars have to go or the area is still empty; a text already in place is simply
    // kept.
    clearArea();
    auto *none = new KitText(
        label, KitTextStyle::of(TextRole::bodyMedium).secondary().aligned(Qt::AlignCenter));
    none->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    stack->addWidget(none);
  }
  m_area->setAccessibleName(label);
  m_start->setText(from.isValid() ? reportDayLabel(locale, from, u"MMMd") : QString());
  m_end->setText(to.isValid() ? reportDayLabel(locale, to, u"MMMd") : QString());
  // Called even if the selection stayed the same: no signal comes then, but the figures behind the
  // headline may be new.
  updateHeadline();
}

void DailyRevenueChart::clearArea() {
  auto *stack = static_cast<QStackedLayout *>(m_area->layout());
  while (QLayoutItem *item = stack->takeAt(0)) {
    // takeAt() hands over only the layout item, so the widget has to be deleted separately. The
    // pointer to the bars is cleared below because they may be among the deleted widgets.
    delete item->widget();
    delete item;
  }
  m_bars = nullptr;
}

// Serves both the headline and the names readers hear, so the two give a day in the same words.
QString DailyRevenueChart::barText(const DailyRevenuePoint &point) const {
  return reportDayLabel(m_translations.locale(), point.date, u"MMMd") + QStringLiteral(" · ") +
         reportMoney(m_translations, point.revenue, m_summary.report().currency());
}

QString DailyRevenueChart::headline() const {
  return m_headline->text();
}

void DailyRevenueChart::updateHeadline() {
  const QString locale = m_translations.locale();
  QString text;
  // A selected day comes before the best day; with neither, or with no revenue, the headline is
  // emptied.
  if (m_bars && m_bars->selectedIndex()) {
    text = barText(m_points[*m_bars->selectedIndex()]);
  } else if (m_best && m_points[*m_best].revenue > 0) {
    text = m_translations.text(TextKey(u"reports.best_day"),
                               {{"date", reportDayLabel(locale, m_points[*m_best].date, u"MMMd")}});
  }
  m_headline->setText(text);
}
