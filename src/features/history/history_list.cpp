#include "features/history/history_list.h"

#include "core/i18n/translations.h"
#include "design/divider_line.h"
#include "design/glass_button.h"
#include "design/glass_surface.h"
#include "design/section_label.h"
#include "features/history/history_figures.h"
#include "features/history/history_row.h"
#include "features/history/history_summary_card.h"

#include <QVBoxLayout>

namespace {

constexpr int kHistoryListTop = 16;
constexpr int kHistoryMoreGap = 16;
constexpr int kHistoryDayRadius = 24;
constexpr int kHistoryDividerIndent = 16;

GlassStyle dayCardStyle() {
  GlassStyle style;
  style.flushSides = true;  // In line with the page's column.
  style.radius = kHistoryDayRadius;
  return style;
}

// A bill and its closing: a bill reopened and closed again is another row.
QStringList idsOf(const QList<HistoryEntry> &entries) {
  QStringList ids;
  ids.reserve(entries.size());
  for (const HistoryEntry &entry : entries) {
    const std::optional<DateTime> &closed = entry.closedAt();
    ids << entry.bill().id() + u'@' +
               (closed ? QString::number(closed->microsecondsSinceEpoch()) : QString());
  }
  return ids;
}

}  // namespace

HistoryList::HistoryList(const Translations &translations, Actions actions, QWidget *parent)
    : QWidget(parent),
      m_translations(translations),
      m_actions(std::move(actions)),
      m_column(new QVBoxLayout(this)),
      m_days(new QWidget),
      m_daysLayout(new QVBoxLayout(m_days)),
      m_moreBox(new QWidget),
      m_more(new GlassButton(translations.text(TextKey(u"history.load_more")),
                             GlassButtonVariant::glass)) {
  setObjectName(QStringLiteral("historyList"));
  m_column->setContentsMargins(0, kHistoryListTop, 0, 0);
  m_column->setSpacing(0);
  m_daysLayout->setContentsMargins(0, 0, 0, 0);
  m_daysLayout->setSpacing(0);
  m_column->addWidget(m_days);
  auto *moreLayout = new QVBoxLayout(m_moreBox);
  moreLayout->setContentsMargins(0, kHistoryMoreGap, 0, 0);
  m_more->setObjectName(QStringLiteral("historyLoadMore"));
  m_more->setIcon(QStringLiteral("expand_more_rounded"));
  connect(m_more, &Pressable::tapped, this, [this] {
    if (m_actions.loadMore) m_actions.loadMore();
  });
  moreLayout->addWidget(m_more, 0, Qt::AlignHCenter);
  m_column->addWidget(m_moreBox);
  m_column->addSpacing(kHistoryMoreGap);
  m_column->addStretch(1);
}

bool HistoryList::setState(const HistoryState &state, const StaffNames &names) {
  const QStringList ids = idsOf(state.items);
  // Older pages below the shown ones, written with the same names: only the new rows are made.
  const bool appended = m_built && names == m_names && ids.size() >= m_ids.size() &&
                        std::equal(m_ids.cbegin(), m_ids.cend(), ids.cbegin());
  if (appended) {
    if (ids.size() > m_ids.size()) appendEntries(state.items.mid(m_ids.size()));
  } else {
    clearDays();
    m_names = names;
    appendEntries(state.items);
  }
  if (!appended || ids.size() != m_ids.size() || state.hasMore != m_hasMore) showSummary(state);
  m_ids = ids;
  m_hasMore = state.hasMore;
  m_built = true;
  m_moreBox->setVisible(state.hasMore);
  m_more->setTapEnabled(!state.loadingMore);
  return appended;
}

void HistoryList::showSummary(const HistoryState &state) {
  auto *summary = new HistorySummaryCard(historyTotals(state.items), state.hasMore, m_translations);
  if (m_summary) {
    delete m_column->replaceWidget(m_summary, summary);
    delete m_summary;
  } else {
    m_column->insertWidget(0, summary);
  }
  m_summary = summary;
}

void HistoryList::clearDays() {
  m_dayList.clear();
  while (QLayoutItem *item = m_daysLayout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
}

HistoryRow *HistoryList::makeRow(const HistoryEntry &entry) {
  auto *row = new HistoryRow(entry, m_names, m_translations);
  connect(row, &Pressable::tapped, this, [this, entry] {
    if (m_actions.open) m_actions.open(entry);
  });
  return row;
}

void HistoryList::appendEntries(const QList<HistoryEntry> &entries) {
  for (const auto &[day, dayEntries] : groupHistoryByDay(entries)) {
    // An older page often goes on with the day the last one ended in.
    const bool continues = !m_dayList.isEmpty() && m_dayList.last().day == day;
    if (!continues) {
      m_daysLayout->addWidget(
          new SectionLabel(historyDateText(DateTime::local(day.year(), day.month(), day.day(), 12),
                                           u"yMMMMEEEEd", m_translations.locale())));
      auto *card = new GlassSurface(dayCardStyle());
      auto *rows = new QWidget;
      auto *rowsLayout = new QVBoxLayout(rows);
      rowsLayout->setContentsMargins(0, 0, 0, 0);
      rowsLayout->setSpacing(0);
      card->setChild(rows);
      m_daysLayout->addWidget(card);
      m_dayList.append({day, rowsLayout});
    }
    QVBoxLayout *rowsLayout = m_dayList.last().rows;
    for (const HistoryEntry &entry : dayEntries) {
      if (rowsLayout->count() > 0) rowsLayout->addWidget(new DividerLine(kHistoryDividerIndent));
      rowsLayout->addWidget(makeRow(entry));
    }
  }
}

QList<HistoryRow *> HistoryList::rows() const {
  return m_days->findChildren<HistoryRow *>();
}

GlassButton *HistoryList::loadMoreButton() const {
  return m_moreBox->isVisibleTo(this) ? m_more : nullptr;
}
