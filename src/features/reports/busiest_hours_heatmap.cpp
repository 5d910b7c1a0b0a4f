/*
 * Shows revenue by weekday and hour as a grid of selectable cells, with a line of text above it
 * and hour labels below. New figures go through rebuild(), which makes one shared model and hands
 * it to the grid, the labels and the text. Mouse and keyboard both end in setSelectedCell(), whose
 * signal makes the text describe the chosen cell, or the busiest one when there is nothing to tell
 * about the choice. Cells are identified by weekday and hour rather than by position, so a
 * selection can outlive a change of model.
 */
#include "features/reports/busiest_hours_heatmap.h"

#include "core/i18n/skeleton_date_format.h"
#include "core/i18n/translations.h"
#include "design/colour_math.h"
#include "design/design_tokens.h"
#include "design/kit_text.h"
#include "features/reports/report_money.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kHeatTextGap = 4;
constexpr int kHeatHintGap = 12;
constexpr int kHeatTextLines = 2;
}  // namespace

// Weekdays count from 1 for Monday to 7 for Sunday, so the number serves as the day of that month:
// 3 gives 3 January, a Wednesday.
QString heatmapWeekdayLabel(const QString &localeTag, int weekday) {
  // 1 January 2024 was a Monday.
  return formatSkeleton(QDate(2024, 1, weekday).startOfDay(), u"E", localeTag);
}

QString heatmapHourLabel(const QString &localeTag, int hour) {
  // Only the hour matters; the date is a filler. The "j" skeleton asks for the hour in the way the
  // locale prefers, with 12 or 24 hours.
  return formatSkeleton(QDateTime(QDate(2024, 1, 1), QTime(hour, 0)), u"j", localeTag);
}

QColor heatmapBaseColour(const GlassPalette &palette) {
  return compositeOver(palette.divider, palette.glassBase());
}

HeatmapGrid::HeatmapGrid(HeatmapPainter::Model model, QStringList rowLabels, QWidget *parent)
    : KitWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFocusPolicy(Qt::StrongFocus);
  // The other methods use m_model without a null check, so the grid must be given a model from the
  // start.
  setModel(std::move(model), std::move(rowLabels));
}

void HeatmapGrid::setModel(HeatmapPainter::Model model, QStringList rowLabels) {
  m_model = std::move(model);
  m_rowLabels = std::move(rowLabels);
  // The height follows from the number of rows, while the width is left to the layout.
  setFixedHeight(int(m_model->rows.size() * heatmap_metrics::row));
  // Runs after the new model is in place, because indexOf() looks there. A selection whose weekday
  // or hour is gone is dropped, and listeners hear of it.
  if (m_selected && indexOf(*m_selected) < 0) setSelectedCell(std::nullopt);
  update();
}

// Made afresh for each use, so theme, colours, selection and direction are current. Painting and
// the accessible cell rectangles share it and therefore agree on the layout.
HeatmapPainter HeatmapGrid::painter() const {
  return HeatmapPainter(m_model, m_rowLabels, theme().font(TextRole::bodySmall),
                        glass().textSecondary, heatmapBaseColour(glass()), glass().accent,
                        m_selected, glass().text, layoutDirection() == Qt::RightToLeft);
}

// Cells are numbered row by row: with 10 columns, row 2 and column 3 give 23. The result is -1
// when the model lacks the weekday or the hour.
int HeatmapGrid::indexOf(const HeatmapSlot &slot) const {
  const qsizetype row = m_model->rows.indexOf(slot.first);
  const qsizetype column = m_model->columns.indexOf(slot.second);
  if (row < 0 || column < 0) return -1;
  return int(row * m_model->columns.size() + column);
}

KitAccessibleTraits HeatmapGrid::accessibleTraits() const {
  return accessibleRoleOnly(QAccessible::List);
}

int HeatmapGrid::accessibleItemCount() const {
  return int(m_model->rows.size() * m_model->columns.size());
}

KitAccessibleItem HeatmapGrid::accessibleItem(int index) const {
  const qsizetype columns = m_model->columns.size();
  // Guards the division below, since a model may have no columns.
  if (columns == 0) return {};
  // The reverse of indexOf(): with 10 columns, 23 becomes row 2 and column 3.
  const qsizetype row = index / columns;
  const qsizetype column = index % columns;
  const HeatmapSlot slot{m_model->rows.value(row), m_model->columns.value(column)};
  // A row past the end gets an empty name, as value() would otherwise pass a default weekday to
  // the name function.
  return {m_names && row < m_model->rows.size() ? m_names(slot) : QString(),
          painter().cellRect(row, column, width()).toAlignedRect(), m_selected == slot};
}

void HeatmapGrid::setSelectedCell(std::optional<HeatmapSlot> slot) {
  // Choosing the same cell again neither repaints nor emits, so a drag within one cell stays
  // quiet.
  if (slot == m_selected) return;
  // Stored before the signal, because listeners read selectedCell() to find out what changed.
  m_selected = slot;
  update();
  emit selectionChanged();
  // Without focus the change is not announced; focusInEvent() announces the selected cell when
  // focus arrives.
  if (m_selected && hasFocus())
    if (const int index = indexOf(*m_selected); index >= 0) announceItemFocus(this, index);
}

void HeatmapGrid::selectAt(const QPointF &position) {
  // A position that hits no slot leaves the selection as it was.
  if (const std::optional<HeatmapSlot> slot = heatmapSlotAt(
          *m_model, position.x(), position.y(), width(), layoutDirection() == Qt::RightToLeft))
    setSelectedCell(slot);
}

void HeatmapGrid::paintEvent(QPaintEvent *) {
  QPainter p(this);
  painter().paint(p, size());
  if (m_focusShown && hasFocus()) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(glass().seed, tokens::size::focusRing));
    p.setBrush(Qt::NoBrush);
    // Round the cells only: the weekday labels stand clear of it.
    QRectF ring = QRectF(rect()).adjusted(1, 1, -1, -1);
    // The ring begins one outline width before the cells. Right to left the label column is at the
    // right, so the right edge moves in instead of the left.
    const double edge = heatmap_metrics::labelColumn - heatmap_metrics::outline;
    if (layoutDirection() == Qt::RightToLeft)
      ring.setRight(width() - edge);
    else
      ring.setLeft(edge);
    p.drawRoundedRect(ring, heatmap_metrics::radius, heatmap_metrics::radius);
  }
}

void HeatmapGrid::mousePressEvent(QMouseEvent *event) {
  selectAt(event->position());
  event->accept();
}

void HeatmapGrid::mouseMoveEvent(QMouseEvent *event) {
  // Dragging with the left button held moves the selection along; plain movement does nothing.
  if (event->buttons() & Qt::LeftButton) selectAt(event->position());
  event->accept();
}

void HeatmapGrid::keyPressEvent(QKeyEvent *event) {
  const qsizetype rows = m_model->rows.size();
  const qsizetype columns = m_model->columns.size();
  const int key = event->key();
  const bool handled = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
                       key == Qt::Key_Down || key == Qt::Key_Home || key == Qt::Key_End;
  // Other keys, and all keys on an empty grid, go to the base class. Past this point both counts
  // are at least 1, which the divisions and clamps rely on.
  if (rows == 0 || columns == 0 || !handled) return KitWidget::keyPressEvent(event);
  // The first key lands on the busiest cell; later ones step from the selected slot.
  const std::optional<HeatmapSlot> start = m_selected ? m_selected : m_keyStart;
  const int index = start ? indexOf(*start) : -1;
  // With neither a selection nor a usable starting cell, the first key begins at the first row and
  // column.
  qsizetype row = index >= 0 ? index / columns : 0;
  qsizetype column = index >= 0 ? index % columns : 0;
  // Arrows step only from an existing selection. From column 4, Right goes to column 5, or to
  // column 3 when the layout is mirrored, so it moves to the right on screen either way.
  if (m_selected) {
    const int forward = layoutDirection() == Qt::RightToLeft ? -1 : 1;
    if (key == Qt::Key_Right) column += forward;
    if (key == Qt::Key_Left) column -= forward;
    if (key == Qt::Key_Down) ++row;
    if (key == Qt::Key_Up) --row;
  }
  // Home and End mean the first and last hour of the row, whatever the layout direction.
  if (key == Qt::Key_Home) column = 0;
  if (key == Qt::Key_End) column = columns - 1;
  // Steps past an edge stop there and do not wrap around.
  row = std::clamp<qsizetype>(row, 0, rows - 1);
  column = std::clamp<qsizetype>(column, 0, columns - 1);
  // Using a key shows the ring even if focus came from a click. The explicit update() is needed
  // because setSelectedCell() returns early when the cell stays the same, as at an edge.
  m_focusShown = true;
  update();
  setSelectedCell(HeatmapSlot{m_model->rows[row], m_model->columns[column]});
  event->accept();
}

void HeatmapGrid::focusInEvent(QFocusEvent *event) {
  // Focus gained by a click shows no ring; other ways of gaining it, such as Tab, do.
  m_focusShown = event->reason() != Qt::MouseFocusReason;
  update();
  if (m_selected)
    if (const int index = indexOf(*m_selected); index >= 0) announceItemFocus(this, index);
  KitWidget::focusInEvent(event);
}

void HeatmapGrid::focusOutEvent(QFocusEvent *event) {
  // Repaints without the ring, which is drawn only while the grid has focus.
  update();
  KitWidget::focusOutEvent(event);
}

// There must be one label per column, since painting looks labels up by column number.
HeatmapHourLabels::HeatmapHourLabels(QList<int> columns, QStringList labels, QWidget *parent)
    : KitWidget(parent), m_columns(std::move(columns)), m_labels(std::move(labels)) {
  setFixedHeight(heatmap_metrics::hourStrip);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HeatmapHourLabels::setColumns(QList<int> columns, QStringList labels) {
  m_columns = std::move(columns);
  m_labels = std::move(labels);
  update();
}

// Measured from the leading edge, past the weekday label column, so that the hours line up with
// the grid's cells. paintEvent() mirrors it when needed.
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
  // When columns are too many for a label each, only every step-th is drawn: a step of 3 labels
  // columns 0, 3, 6 and so on.
  const int step = heatmapLabelStep(m_columns.size());
  for (qsizetype l = 0; l < m_columns.size(); l += step) {
    const QString &label = m_labels[l];
    const double labelWidth = fm.horizontalAdvance(label) + 1;
    const double start = labelStart(l);
    // Mirrored, the label ends where it would have started: with width 300, start 40 and label
    // width 21, x is 239 and the label ends at 260, 40 from the right edge.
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
  // Comes last, because the first rebuild appends the grid below the text and hint already in the
  // layout.
  rebuild(std::nullopt);
}

void BusiestHoursHeatmap::setData(const QList<HourStat> &rows, const QDate &from, const QDate &to,
                                  const QString &currency) {
  const bool sameRange = from == m_from && to == m_to;
  // The selection survives new figures only for the same dates. It is read before rebuild(), where
  // the grid may drop it.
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
  // Replaced before the grid is touched: the grid's updates can emit selectionChanged, and
  // updateText() then reads this model.
  m_model = model;
  const QString locale = m_translations.locale();
  QStringList rowLabels, hourLabels;
  for (int weekday : model->rows) rowLabels << heatmapWeekdayLabel(locale, weekday);
  for (int hour : model->columns) hourLabels << heatmapHourLabel(locale, hour);
  // The grid stays the same widget across new figures, so focus and selection survive them.
  if (m_grid) {
    m_grid->setModel(m_model, rowLabels);
    // The kept cell is selected only if the new model still has both its weekday and its hour.
    m_grid->setSelectedCell(keep && m_model->rows.contains(keep->first) &&
                                    m_model->columns.contains(keep->second)
                                ? keep
                                : std::nullopt);
    m_hours->setColumns(model->columns, hourLabels);
  } else {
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
    // Connected once, when the grid is made; later rebuilds reuse the grid and must not connect
    // again. The call at the end of rebuild() fills the text the first time.
    connect(m_grid, &HeatmapGrid::selectionChanged, this, [this] { updateText(); });
  }
  // Names are worked out when asked for, so they follow the current model and currency.
  m_grid->setSlotNames([this](const HeatmapSlot &slot) { return cellText(slot); });
  // The first key press then lands on the busiest cell of the new figures, or on the first cell if
  // there is none.
  if (const std::optional<HourStat> busiest = heatmapBusiest(*model))
    m_grid->setKeyStart(HeatmapSlot{int(busiest->weekday()), int(busiest->hour())});
  else
    m_grid->setKeyStart(std::nullopt);
  updateText();
}

QString BusiestHoursHeatmap::timeOf(const HeatmapSlot &slot) const {
  const QString locale = m_translations.locale();
  const QString hour = heatmapHourLabel(locale, slot.second);
  // With fewer than two weekdays in the model the day would tell nothing apart, so the hour stands
  // alone.
  if (m_model->rows.size() < 2) return hour;
  return heatmapWeekdayLabel(locale, slot.first) + u' ' + hour;
}

QString BusiestHoursHeatmap::busiestText() const {
  const std::optional<HourStat> busiest = heatmapBusiest(*m_model);
  // No busiest cell means an empty text, which updateText() then also uses as the accessible name.
  if (!busiest) return {};
  return m_translations.text(
      TextKey(u"reports.busiest"),
      {{"time", timeOf({int(busiest->weekday()), int(busiest->hour())})},
       {"amount", reportMoney(m_translations, busiest->revenue(), m_currency)}});
}

QString BusiestHoursHeatmap::shownText() const {
  return m_text->text();
}

QString BusiestHoursHeatmap::cellText(const HeatmapSlot &slot) const {
  // A slot without figures is described with zero revenue and 0 bills, so accessible cells with no
  // sales still get a name.
  const std::optional<HourStat> cell = heatmapCellAt(*m_model, slot.first, slot.second);
  return m_translations.text(
      TextKey(u"reports.heat_cell"),
      {{"time", timeOf(slot)},
       {"amount", reportMoney(m_translations, cell ? cell->revenue() : 0, m_currency)},
       {"bills", QString::number(cell ? cell->bills() : 0)}});
}

void BusiestHoursHeatmap::updateText() {
  const QString busiest = busiestText();
  // The grid as a whole is named after the busiest time, whichever cell is selected.
  m_grid->setAccessibleName(busiest);
  const std::optional<HeatmapSlot> &slot = m_grid->selectedCell();
  // A selected cell without figures stays selected, but the text falls back to the busiest time.
  m_text->setText(slot && heatmapCellAt(*m_model, slot->first, slot->second) ? cellText(*slot)
                                                                             : busiest);
}
