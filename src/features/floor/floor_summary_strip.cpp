/*
 * Shows four figures of a daily report in a grid that follows the window class. The tiles are
 * created without text and get it from fill, which runs on each new report and again when the kit
 * changes. Placement is separate: arrange runs on construction and on each resize.
 */
#include "features/floor/floor_summary_strip.h"

#include "core/i18n/local_digits.h"
#include "core/i18n/translations.h"
#include "design/money_text.h"
#include "features/floor/stat_tile.h"

#include <QGridLayout>

namespace {
constexpr int kGap = 8;
}

FloorSummaryStrip::FloorSummaryStrip(const Translations &translations, QWidget *parent)
    : KitWidget(parent), m_translations(translations), m_grid(new QGridLayout(this)) {
  m_grid->setContentsMargins(0, 0, 0, 0);
  m_grid->setSpacing(kGap);
  for (int i = 0; i < 4; ++i) m_tiles << new StatTile({}, {}, this);
  setAccessibleName(m_translations.text(TextKey(u"floor.today")));
  arrange();
}

void FloorSummaryStrip::setReport(const DailyReport &report) {
  m_report = report;
  fill();
}

void FloorSummaryStrip::fill() {
  // The kit can change before the first report is set; the tiles then stay blank.
  if (!m_report) return;
  const DailyReport &r = *m_report;
  // Reports carry their own currency, which may differ from the branding's.
  const QString currency = r.currency();
  m_tiles[0]->setTexts(formatMoney(this, r.revenue(), currency),
                       m_translations.text(TextKey(u"floor.revenue")));
  m_tiles[1]->setTexts(localNumber(r.openBills(), m_translations.locale()),
                       m_translations.text(TextKey(u"floor.open_bills"),
                                           {{QStringLiteral("amount"),
                                             formatMoney(this, r.openBillsTotal(), currency)}}));
  m_tiles[2]->setTexts(localNumber(r.closedBills(), m_translations.locale()),
                       m_translations.text(TextKey(u"floor.closed_bills")));
  m_tiles[3]->setTexts(formatMoney(this, r.averageBill(), currency),
                       m_translations.text(TextKey(u"floor.average")));
}

int FloorSummaryStrip::rows() const {
  return windowClassOf(this) == WindowClass::compact ? 2 : 1;
}

void FloorSummaryStrip::arrange() {
  const WindowClass now = windowClassOf(this);
  // m_arranged is empty at first, so the constructor's call does lay out the tiles; later resizes
  // within one class stop here.
  if (m_arranged == now) return;
  m_arranged = now;
  for (StatTile *tile : m_tiles) m_grid->removeWidget(tile);
  // Stretch stays with a column after its tiles leave, so without this reset columns 2 and 3 would
  // still take width in a compact window.
  for (int c = 0; c < 4; ++c) m_grid->setColumnStretch(c, 0);
  const int perRow = now == WindowClass::compact ? 2 : 4;
  // The last tile, index 3, lands in row 1, column 1 with two per row, and in row 0, column 3 with
  // four.
  for (int i = 0; i < m_tiles.size(); ++i) m_grid->addWidget(m_tiles[i], i / perRow, i % perRow);
  for (int c = 0; c < perRow; ++c) m_grid->setColumnStretch(c, 1);
}

void FloorSummaryStrip::resizeEvent(QResizeEvent *event) {
  arrange();
  KitWidget::resizeEvent(event);
}

void FloorSummaryStrip::kitChanged() {
  fill();
  KitWidget::kitChanged();
}
