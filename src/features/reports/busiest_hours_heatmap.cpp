#include "features/reports/busiest_hours_heatmap.h"

#include "core/i18n/skeleton_date_format.h"
#include "core/i18n/translations.h"
#include "design/kit_text.h"
#include "features/reports/report_money.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kHeatTextGap = 4;
constexpr int kHeatHintGap = 12;
constexpr int kHeatTextLines = 2;
}  // namespace

QString heatmapWeekdayLabel(const QString &localeTag, int weekday) {
  // 1 January 2024 was a Monday.
  return formatSkeleton(QDate(2024, 1, weekday).startOfDay(), u"E", localeTag);
}

QString heatmapHourLabel(const QString &localeTag, int hour) {
  return formatSkeleton(QDateTime(QDate(2024, 1, 1), QTime(hour, 0)), u"j", localeTag);
}

HeatmapGrid::HeatmapGrid(HeatmapPainter::Model model, QStringList rowLabels, QWidget *parent)
    : KitWidget(parent), m_model(std::move(model)), m_rowLabels(std::move(rowLabels)) {
  setFixedHeight(int(m_model->rows.size() * heatmap_metrics::row));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

HeatmapPainter HeatmapGrid::painter() const {
  return HeatmapPainter(m_model, m_rowLabels, theme().font(TextRole::bodySmall),
                        glass().textSecondary, glass().divider, glass().accent, m_selected,
                        glass().text, layoutDirection() == Qt::RightToLeft);
}

void HeatmapGrid::setSelectedCell(std::optional<HeatmapSlot> slot) {
  if (slot == m_selected) return;
  m_selected = slot;
  update();
  emit selectionChanged();
}

void HeatmapGrid::selectAt(const QPointF &position) {
  if (const std::optional<HeatmapSlot> slot = heatmapSlotAt(
          *m_model, position.x(), position.y(), width(), layoutDirection() == Qt::RightToLeft))
    setSelectedCell(slot);
}

void HeatmapGrid::paintEvent(QPaintEvent *) {
  QPainter p(this);
  painter().paint(p, size());
}

void HeatmapGrid::mousePressEvent(QMouseEvent *event) {
  selectAt(event->position());
  event->accept();
}

void HeatmapGrid::mouseMoveEvent(QMouseEvent *event) {
  if (event->buttons() & Qt::LeftButton) selectAt(event->position());
  event->accept();
}

HeatmapHourLabels::HeatmapHourLabels(QList<int> columns, QStringList labels, QWidget *parent)
    : KitWidget(parent), m_columns(std::move(columns)), m_labels(std::move(labels)) {
  setFixedHeight(heatmap_metrics::hourStrip);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

double HeatmapHourLabels::labelStart(qsizetype column) const {
  return double(column) * heatmapSlotWidth(width(), m_columns.size()) +
         heatmap_metrics::labelColumn;
}

void HeatmapHourLabels::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QFont font = theme().font(TextRole::labelSmall);
  const QFontMetricsF fm(font);
  p.setFont(font);
  p.setPen(glass().textSecondary);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const int step = heatmapLabelStep(m_columns.size());
  for (qsizetype l = 0; l < m_columns.size(); l += step) {
    const QString &label = m_labels[l];
    const double labelWidth = fm.horizontalAdvance(label) + 1;
    const double start = labelStart(l);
    const double x = rtl ? width() - start - labelWidth : start;
    p.drawText(QRectF(x, 0, labelWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, label);
  }
}

BusiestHoursHeatmap::BusiestHoursHeatmap(const Translations &translations,
                                         const QList<HourStat> &rows, const QDate &from,
                                         const QDate &to, const QString &currency, QWidget *parent)
    : QWidget(parent),
      m_translations(translations),
      m_rows(rows),
      m_from(from),
      m_to(to),
      m_currency(currency),
      m_text(new KitText(
          {},
          KitTextStyle::of(TextRole::bodyMedium).weighted(QFont::DemiBold).lines(kHeatTextLines))) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_text);
  layout->addSpacing(kHeatTextGap);
  layout->addWidget(
      new KitText(translations.text(TextKey(u"reports.heat_hint")),
                  KitTextStyle::of(TextRole::bodySmall).secondary().lines(kHeatTextLines)));
  layout->addSpacing(kHeatHintGap);
  rebuild(std::nullopt);
}

void BusiestHoursHeatmap::setData(const QList<HourStat> &rows, const QDate &from, const QDate &to,
                                  const QString &currency) {
  const bool sameRange = from == m_from && to == m_to;
  const std::optional<HeatmapSlot> keep =
      sameRange && m_grid ? m_grid->selectedCell() : std::nullopt;
  m_rows = rows;
  m_from = from;
  m_to = to;
  m_currency = currency;
  rebuild(keep);
}

void BusiestHoursHeatmap::rebuild(std::optional<HeatmapSlot> keep) {
  auto model = std::make_shared<HeatmapModel>(buildHeatmapModel(m_rows, m_from, m_to));
  m_model = model;
  const QString locale = m_translations.locale();
  QStringList rowLabels, hourLabels;
  for (int weekday : model->rows) rowLabels << heatmapWeekdayLabel(locale, weekday);
  for (int hour : model->columns) hourLabels << heatmapHourLabel(locale, hour);
  delete m_gridArea;
  m_gridArea = new QWidget;
  m_grid = new HeatmapGrid(m_model, rowLabels);
  m_grid->setSelectedCell(keep);
  m_hours = new HeatmapHourLabels(model->columns, hourLabels);
  auto *area = new QVBoxLayout(m_gridArea);
  area->setContentsMargins(0, 0, 0, 0);
  area->setSpacing(heatmap_metrics::hourGap);
  area->addWidget(m_grid);
  area->addWidget(m_hours);
  layout()->addWidget(m_gridArea);
  connect(m_grid, &HeatmapGrid::selectionChanged, this, [this] { updateText(); });
  updateText();
}

QString BusiestHoursHeatmap::timeOf(const HeatmapSlot &slot) const {
  const QString locale = m_translations.locale();
  const QString hour = heatmapHourLabel(locale, slot.second);
  if (m_model->rows.size() < 2) return hour;
  return heatmapWeekdayLabel(locale, slot.first) + u' ' + hour;
}

QString BusiestHoursHeatmap::busiestText() const {
  const std::optional<HourStat> busiest = heatmapBusiest(*m_model);
  if (!busiest) return {};
  return m_translations.text(
      TextKey(u"reports.busiest"),
      {{"time", timeOf({int(busiest->weekday()), int(busiest->hour())})},
       {"amount", reportMoney(m_translations, busiest->revenue(), m_currency)}});
}

QString BusiestHoursHeatmap::shownText() const {
  return m_text->text();
}

void BusiestHoursHeatmap::updateText() {
  const QString busiest = busiestText();
  m_grid->setAccessibleName(busiest);
  if (const std::optional<HeatmapSlot> &slot = m_grid->selectedCell()) {
    if (const std::optional<HourStat> cell = heatmapCellAt(*m_model, slot->first, slot->second)) {
      m_text->setText(
          m_translations.text(TextKey(u"reports.heat_cell"),
                              {{"time", timeOf(*slot)},
                               {"amount", reportMoney(m_translations, cell->revenue(), m_currency)},
                               {"bills", QString::number(cell->bills())}}));
      return;
    }
  }
  m_text->setText(busiest);
}
