/*
 * Lays out the whole history by arithmetic and keeps widgets mainly for what lies near the view.
 * setState rebuilds the entries and their lookup tables, drops the rows and captions that have
 * gone, and calls place, which sets each day's top and the list's height. place ends in fill,
 * which makes or reuses rows near the view; scrolling, moving, showing and a viewport resize run
 * fill again. m_keys and m_dayAt run parallel to m_entries, and m_indexOf leads from a key back to
 * its index, so they must be rebuilt together.
 */
#include "features/history/history_list.h"

#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/glass_surface.h"
#include "design/section_label.h"
#include "features/history/history_figures.h"
#include "features/history/history_row.h"
#include "features/history/history_summary_card.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kHistoryListTop = 16;
constexpr int kHistoryMoreGap = 16;
constexpr int kHistoryDayRadius = 24;
constexpr int kHistoryDividerIndent = 16;
// Rows handed back and kept for the bills that scroll in next.
constexpr int kHistorySpareRows = 48;

GlassStyle dayCardStyle() {
  GlassStyle style;
  style.flushSides = true;  // In line with the page's column.
  style.radius = kHistoryDayRadius;
  return style;
}

// A bill and its closing: a bill reopened and closed again is another row.
QString keyOf(const HistoryEntry &entry) {
  const std::optional<DateTime> &closed = entry.closedAt();
  return entry.bill().id() + u'@' +
         (closed ? QString::number(closed->microsecondsSinceEpoch()) : QString());
}

// Field by field, as HistoryEntry has no comparison of its own.
bool sameEntry(const HistoryEntry &a, const HistoryEntry &b) {
  return a.bill() == b.bill() && a.openedBy() == b.openedBy() && a.closedBy() == b.closedBy() &&
         a.closedAt() == b.closedAt();
}

bool sameTotals(const HistoryTotals &a, const HistoryTotals &b) {
  return a.revenue == b.revenue && a.closedCount == b.closedCount && a.voidCount == b.voidCount &&
         a.byMethod == b.byMethod && a.averageMinutes == b.averageMinutes;
}

}  // namespace

HistoryList::HistoryList(const Translations &translations, Actions actions, QWidget *parent)
    : KitWidget(parent),
      m_translations(translations),
      m_actions(std::move(actions)),
      m_more(new GlassButton(translations.text(TextKey(u"history.load_more")),
                             GlassButtonVariant::glass, this)) {
  setObjectName(QStringLiteral("historyList"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  m_more->setObjectName(QStringLiteral("historyLoadMore"));
  m_more->setIcon(QStringLiteral("expand_more_rounded"));
  connect(m_more, &Pressable::tapped, this, [this] {
    if (m_actions.loadMore) m_actions.loadMore();
  });
  m_more->hide();
  m_room = GlassSurface::shadowRoomFor(dayCardStyle()).toMargins();
  // The rows span the cards inside the room their shadows keep.
  setContentsMargins(m_room.left(), 0, m_room.right(), 0);
}

HistoryList::~HistoryList() = default;

void HistoryList::setState(const HistoryState &state, const StaffNames &names) {
  const bool namesChanged = names != m_names;
  m_names = names;
  // The order shown: by day as the days first appear, then as the server sent the bills.
  QList<HistoryEntry> entries;
  entries.reserve(state.items.size());
  QHash<QDate, QString> captions;
  // Captions already formatted are carried over by day, so only days new to the list are
  // formatted.
  for (const Day &day : std::as_const(m_days)) captions.insert(day.day, day.caption);
  m_days.clear();
  for (const auto &[day, indexes] : groupHistoryIndexesByDay(state.items)) {
    Day shown;
    shown.day = day;
    shown.caption = captions.value(day);
    if (shown.caption.isEmpty())
      shown.caption = historyDateText(DateTime::local(day.year(), day.month(), day.day(), 12),
                                      u"yMMMMEEEEd", m_translations.locale());
    // The number of bills placed before this day: days of 3 and 2 bills get 0 and 3.
    shown.first = int(entries.size());
    shown.count = int(indexes.size());
    for (int i : indexes) entries.append(state.items[i]);
    m_days.append(shown);
  }
  m_entries = std::move(entries);
  m_keys.clear();
  m_keys.reserve(m_entries.size());
  m_indexOf.clear();
  m_indexOf.reserve(m_entries.size());
  m_dayAt.clear();
  m_dayAt.reserve(m_entries.size());
  // Days of 3 and 2 bills give 0, 0, 0, 1, 1, so rowRect finds a bill's day without a search.
  for (int d = 0; d < m_days.size(); ++d)
    for (int i = 0; i < m_days[d].count; ++i) m_dayAt.append(d);
  for (int i = 0; i < m_entries.size(); ++i) {
    m_keys.append(keyOf(m_entries[i]));
    m_indexOf.insert(m_keys.last(), i);
  }

  // A bill still listed keeps its row, with what was reloaded of it.
  for (auto it = m_rows.begin(); it != m_rows.end();) {
    const auto at = m_indexOf.constFind(it.key());
    HistoryRow *row = it.value();
    if (at == m_indexOf.cend()) {
      // The row leaves m_rows before it goes to the spares, so it is never in both.
      it = m_rows.erase(it);
      releaseRow(row);
      continue;
    }
    // Changed names renew every row, since the names are not part of the entry being compared.
    if (namesChanged || !sameEntry(row->entry(), m_entries[*at]))
      row->setEntry(m_entries[*at], m_names);
    ++it;
  }
  for (auto it = m_captions.begin(); it != m_captions.end();) {
    if (std::none_of(m_days.cbegin(), m_days.cend(),
                     [&](const Day &day) { return day.day == it.key(); })) {
      delete it.value();
      it = m_captions.erase(it);
    } else {
      ++it;
    }
  }

  const HistoryTotals totals = historyTotals(state.items);
  if (!m_summary || !sameTotals(totals, m_summary->totals()) || state.hasMore != m_hasMore)
    showSummary(state);
  // Set after the comparison above, which needs the old value, and before place(), which reserves
  // room for the button by it.
  m_hasMore = state.hasMore;
  m_more->setVisible(state.hasMore);
  // While a page loads the button stays visible but takes no tap, so a second request is not
  // started from it.
  m_more->setTapEnabled(!state.loadingMore);
  place();
}

void HistoryList::showSummary(const HistoryState &state) {
  auto *summary =
      new HistorySummaryCard(historyTotals(state.items), state.hasMore, m_translations, this);
  delete m_summary;
  m_summary = summary;
  // Qt does not show a child added to a parent that is already visible, so the new card is shown
  // by hand.
  if (isVisible()) m_summary->show();
}

void HistoryList::measure() {
  m_rowHeight = HistoryRow::heightFor(theme());
  // One caption is measured for all days, and "M" stands in while there are none, so the height is
  // not that of an empty label.
  SectionLabel probe(m_days.isEmpty() ? QStringLiteral("M") : m_days.first().caption, this);
  const int width = std::max(1, this->width());
  m_captionHeight =
      probe.hasHeightForWidth() ? probe.heightForWidth(width) : probe.sizeHint().height();
}

int HistoryList::summaryHeight(int width) const {
  if (!m_summary) return 0;
  return m_summary->hasHeightForWidth() ? m_summary->heightForWidth(width)
                                        : m_summary->sizeHint().height();
}

int HistoryList::cardHeight(const Day &day) const {
  // The rows, one pixel of divider between each two, and the shadow's room: 3 rows of 64 make 3 *
  // 64 + 2 = 194 plus the room above and below.
  return m_room.top() + day.count * m_rowHeight + std::max(0, day.count - 1) + m_room.bottom();
}

// Adds up the same parts as place(); a part changed in one must change in the other, or the height
// asked for differs from the one set.
int HistoryList::heightForWidth(int width) const {
  int y = kHistoryListTop + summaryHeight(width);
  for (const Day &day : m_days) y += m_captionHeight + cardHeight(day);
  if (m_hasMore) y += kHistoryMoreGap + m_more->sizeHint().height();
  return y + kHistoryMoreGap;
}

QSize HistoryList::sizeHint() const {
  // The height depends on a width, so 800 is assumed until the list has one.
  const int width = this->width() > 0 ? this->width() : 800;
  return {width, heightForWidth(width)};
}

void HistoryList::place() {
  // The caption height is 0 until the first measuring, so a state set before any resize still gets
  // its heights.
  if (m_captionHeight == 0) measure();
  const int width = this->width();
  const int summary = summaryHeight(width);
  if (m_summary) m_summary->setGeometry(0, kHistoryListTop, width, summary);
  int y = kHistoryListTop + summary;
  // The tops must be known before the rows and captions are placed below, because rowRect reads
  // them.
  for (Day &day : m_days) {
    day.top = y;
    y += m_captionHeight + cardHeight(day);
  }
  m_moreTop = y;
  const QSize button = m_more->sizeHint();
  m_more->setGeometry((width - button.width()) / 2, y + kHistoryMoreGap, button.width(),
                      button.height());
  // The button is placed even while hidden but adds to the height only when an older page may
  // follow.
  if (m_hasMore) y += kHistoryMoreGap + button.height();
  m_height = y + kHistoryMoreGap;
  // Each key is found in m_indexOf, as setState has already released the rows of bills no longer
  // listed.
  for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
    it.value()->setGeometry(rowRect(m_indexOf.value(it.key())));
  for (int d = 0; d < m_days.size(); ++d)
    if (SectionLabel *caption = m_captions.value(m_days[d].day))
      caption->setGeometry(0, m_days[d].top, width, m_captionHeight);
  // A new height can bring a resizeEvent and with it place() again; the comparison stops that from
  // repeating.
  if (height() != m_height) {
    setFixedHeight(m_height);
    updateGeometry();
  }
  // The day cards are painted by the list itself, so days that moved need a repaint even if no
  // widget changed.
  update();
  fill();
}

// A row of 64 and its divider make a step of 65, so a day's third row starts 130 pixels below its
// first.
QRect HistoryList::rowRect(int index) const {
  const Day &day = m_days[m_dayAt[index]];
  const int within = index - day.first;
  return QRect(m_room.left(), day.top + m_captionHeight + m_room.top() + within * (m_rowHeight + 1),
               width() - m_room.left() - m_room.right(), m_rowHeight);
}

QRect HistoryList::cardRect(const Day &day) const {
  return QRect(0, day.top + m_captionHeight, width(), cardHeight(day));
}

// The visible part in the list's coordinates, widened by one view height above and below and cut
// to the list. With 600 pixels shown from 2000 on, it covers 1800 pixels from 1400 on. Outside a
// scroll area it is the whole list, so every bill gets a row.
QRect HistoryList::nearView() const {
  if (!m_view || !m_view->viewport()->isAncestorOf(this)) return rect();
  QWidget *viewport = m_view->viewport();
  const QRect shown(mapFrom(viewport, QPoint(0, 0)), viewport->size());
  return shown.adjusted(0, -shown.height(), 0, shown.height()) & rect();
}

// Finds the nearest scroll area around the list. It is looked up again at each fill, since the
// list may have been given another parent; on a change the old view's connection and filter are
// removed before the new ones are set.
void HistoryList::follow() {
  QScrollArea *view = nullptr;
  for (QWidget *w = parentWidget(); w && !view; w = w->parentWidget())
    view = qobject_cast<QScrollArea *>(w);
  if (view == m_view) return;
  if (m_view) {
    disconnect(m_view->verticalScrollBar(), nullptr, this, nullptr);
    m_view->viewport()->removeEventFilter(this);
  }
  m_view = view;
  if (!m_view) return;
  connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &HistoryList::fill);
  // A taller view shows more rows without the list itself moving or changing.
  m_view->viewport()->installEventFilter(this);
}

bool HistoryList::eventFilter(QObject *watched, QEvent *event) {
  // The filter sees the event before the viewport does; queued, fill runs once the resize has been
  // dealt with.
  if (m_view && watched == m_view->viewport() && event->type() == QEvent::Resize)
    QMetaObject::invokeMethod(this, &HistoryList::fill, Qt::QueuedConnection);
  return KitWidget::eventFilter(watched, event);
}

void HistoryList::fill() {
  // Rows are made once the list is shown in its view, for what that view shows.
  if (m_filling || width() <= 0 || !isVisible()) return;
  follow();
  // Keeps a nested call out while rows and captions change, as it would alter the maps being
  // walked below.
  m_filling = true;
  const QRect near = nearView();
  // The bills whose rows lie near the view, and the focused one with its neighbours, so Tab
  // always finds the next bill.
  QList<int> wanted;
  // The last day that starts at or above y. With tops 116, 500 and 900 and y 600, the search stops
  // at the third day and one less gives index 1; a y above the first day gives 0. It relies on
  // place() having set the tops in rising order.
  auto firstDayFrom = [&](int y) {
    const auto it = std::upper_bound(m_days.cbegin(), m_days.cend(), y,
                                     [](int at, const Day &day) { return at < day.top; });
    return std::max(0, int(it - m_days.cbegin()) - 1);
  };
  QList<int> captionDays;
  if (!near.isEmpty() && !m_days.isEmpty()) {
    const int step = m_rowHeight + 1;
    for (int d = firstDayFrom(near.top()); d < m_days.size() && m_days[d].top <= near.bottom();
         ++d) {
      const Day &day = m_days[d];
      if (QRect(0, day.top, width(), m_captionHeight).intersects(near)) captionDays << d;
      const int rowsTop = day.top + m_captionHeight + m_room.top();
      // Row numbers by division, so a long day is not walked through. With rowsTop 200, a step of
      // 65 and near running from 400 to 1000, these are 200 / 65 = 3 and 800 / 65 = 12. The clamp
      // needs a count of at least 1, which the grouping ensures.
      const int from = std::clamp((near.top() - rowsTop) / step, 0, day.count - 1);
      const int to = std::clamp((near.bottom() - rowsTop) / step, 0, day.count - 1);
      for (int i = from; i <= to; ++i)
        if (rowRect(day.first + i).intersects(near)) wanted << day.first + i;
    }
  }
  if (auto *focused = qobject_cast<HistoryRow *>(QApplication::focusWidget());
      focused && focused->parentWidget() == this) {
    const int at = m_indexOf.value(keyOf(focused->entry()), -1);
    // For the first bill this tries -1, 0 and 1 and drops -1. An entry that is not found gives -1
    // for `at`, and the loop does not run.
    for (int i = at - 1; at >= 0 && i <= at + 1; ++i)
      if (i >= 0 && i < m_entries.size() && !wanted.contains(i)) wanted << i;
  }
  QSet<QString> keep;
  for (int i : std::as_const(wanted)) keep.insert(m_keys[i]);
  // Rows are released before new ones are taken, so those that scrolled away serve the bills
  // coming in during the same pass.
  for (auto it = m_rows.begin(); it != m_rows.end();) {
    // The focused row stays however far off it is, since hiding it would make Qt move the focus
    // elsewhere.
    if (keep.contains(it.key()) || it.value()->hasFocus()) {
      ++it;
      continue;
    }
    HistoryRow *row = it.value();
    it = m_rows.erase(it);
    releaseRow(row);
  }
  for (int i : std::as_const(wanted))
    if (!m_rows.contains(m_keys[i])) takeRow(i);

  for (auto it = m_captions.begin(); it != m_captions.end();) {
    const bool near = std::any_of(captionDays.cbegin(), captionDays.cend(),
                                  [&](int d) { return m_days[d].day == it.key(); });
    if (near) {
      ++it;
    } else {
      delete it.value();
      it = m_captions.erase(it);
    }
  }
  for (int d : std::as_const(captionDays)) {
    if (m_captions.contains(m_days[d].day)) continue;
    auto *caption = new SectionLabel(m_days[d].caption, this);
    caption->setGeometry(0, m_days[d].top, width(), m_captionHeight);
    if (isVisible()) caption->show();
    m_captions.insert(m_days[d].day, caption);
  }
  m_filling = false;
}

// The index must be valid and its key must have no row yet; otherwise the insert would replace the
// older row's pointer and the list would lose track of that row.
HistoryRow *HistoryList::takeRow(int index) {
  HistoryRow *row = nullptr;
  if (!m_spare.isEmpty()) {
    row = m_spare.takeLast();
    row->setEntry(m_entries[index], m_names);
  } else {
    row = new HistoryRow(m_entries[index], m_names, m_translations, this);
    // The entry is read at the tap, not captured, because a reused row shows another bill than the
    // one it was made for.
    connect(row, &Pressable::tapped, this, [this, row] {
      if (m_actions.open) m_actions.open(row->entry());
    });
  }
  row->setGeometry(rowRect(index));
  if (isVisible()) row->show();
  m_rows.insert(m_keys[index], row);
  return row;
}

// The caller takes the row out of m_rows first. Beyond the spares, deleteLater is used because the
// row may still be handling the tap that led here.
void HistoryList::releaseRow(HistoryRow *row) {
  row->hide();
  if (m_spare.size() < kHistorySpareRows)
    m_spare.append(row);
  else
    row->deleteLater();
}

HistoryRow *HistoryList::rowAt(int index) {
  if (index < 0 || index >= m_entries.size()) return nullptr;
  if (HistoryRow *row = m_rows.value(m_keys[index])) return row;
  return takeRow(index);
}

QList<HistoryRow *> HistoryList::rows() {
  QList<HistoryRow *> all;
  if (!isVisible() || width() <= 0) return all;  // nothing is shown yet
  for (int i = 0; i < m_entries.size(); ++i) all.append(rowAt(i));
  return all;
}

QList<HistoryRow *> HistoryList::shownRows() const {
  QList<std::pair<int, HistoryRow *>> made;
  for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
    made.append({m_indexOf.value(it.key()), it.value()});
  // The hash has no order of its own, so the rows are sorted by their index in the list.
  std::sort(made.begin(), made.end());
  QList<HistoryRow *> rows;
  for (const auto &[index, row] : made) rows.append(row);
  return rows;
}

GlassButton *HistoryList::loadMoreButton() const {
  // isVisibleTo asks for the button's own state, so the answer is the same while the list itself
  // is not yet on screen.
  return m_more->isVisibleTo(this) ? m_more : nullptr;
}

void HistoryList::paintEvent(QPaintEvent *event) {
  QPainter painter(this);
  const QRect dirty = event->rect();
  const GlassStyle style = dayCardStyle();
  const GlassQuality quality = glassQualityOf(this);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  for (const Day &day : std::as_const(m_days)) {
    const QRect card = cardRect(day);
    // The days lie in order from top to bottom, so none after this one can touch the dirty area.
    if (card.top() > dirty.bottom()) break;
    if (!card.intersects(dirty)) continue;
    // The card's rectangle includes the shadow's room; without it the glass lines up with the
    // rows.
    const QRectF panel = QRectF(card) - QMarginsF(m_room);
    paintGlassBand(painter, panel, dirty, style, glass(), quality, kit().shadows());
    // The dividers between the rows, indented at the start.
    const int top = std::max(1, (dirty.top() - card.top()) / (m_rowHeight + 1));
    // Divider i lies in the pixel above row i, so the first row has none. Dirty from 640 pixels
    // down the card, at a step of 65, the loop starts at 9.
    for (int i = top; i < day.count; ++i) {
      const QRect row = rowRect(day.first + i);
      if (row.top() - 1 > dirty.bottom()) break;
      QRect line(row.left(), row.top() - 1, row.width(), 1);
      if (rtl)
        line.setRight(line.right() - kHistoryDividerIndent);
      else
        line.setLeft(line.left() + kHistoryDividerIndent);
      painter.fillRect(line, glass().divider);
    }
  }
}

void HistoryList::resizeEvent(QResizeEvent *) {
  // Measured first, since a caption's height may depend on the width.
  measure();
  place();
}

void HistoryList::showEvent(QShowEvent *) {
  // Earlier calls to fill returned early while the list was hidden, so the first rows are made
  // here.
  follow();
  fill();
}

void HistoryList::moveEvent(QMoveEvent *) {
  // A scroll area scrolls by moving its content, so a move can bring other bills near the view.
  fill();
}

void HistoryList::kitChanged() {
  // The row height comes from the theme, so it is renewed before place() lays out by it.
  measure();
  place();
  KitWidget::kitChanged();
}
