#pragma once

#include "design/kit_widget.h"
#include "features/history/history_repository.h"
#include "features/history/history_state.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>

class GlassButton;
class HistoryRow;
class HistorySummaryCard;
class QScrollArea;
class SectionLabel;
class Translations;

// The loaded bills under their totals, a card per day, and the button for older pages. Only
// the bills in and near the view have a row: the list works out where every day and bill
// lies, paints the day cards itself and hands the rows that scroll away to the bills that
// come in. A new state is taken in place: a bill still listed keeps its row (updated when it
// was reloaded), so the reader's place and focus stay where they were.
class HistoryList : public KitWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void(const HistoryEntry &)> open;
    std::function<void()> loadMore;
  };

  HistoryList(const Translations &translations, Actions actions, QWidget *parent = nullptr);
  ~HistoryList() override;

  void setState(const HistoryState &state, const StaffNames &names);

  // The rows the list has now: the bills in and near the view (and the focused one).
  QList<HistoryRow *> shownRows() const;
  // Every bill's row in the order shown, made now for the bills that had none, once the list
  // is shown; for looking the whole list over (tests, tools). Rows far from the view are
  // handed back at the next scroll.
  QList<HistoryRow *> rows();
  // How many bills the list shows, and the row of the one at `index` in the order shown, made
  // now if it had none.
  int billCount() const { return int(m_entries.size()); }
  HistoryRow *rowAt(int index);
  HistorySummaryCard *summary() const { return m_summary; }
  // Null while no older page may follow.
  GlassButton *loadMoreButton() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void moveEvent(QMoveEvent *event) override;
  void kitChanged() override;

 private:
  struct Day {
    QDate day;
    QString caption;
    int first = 0;  // in the order shown
    int count = 0;
    int top = 0;  // of the caption; the card follows it
  };
  void showSummary(const HistoryState &state);
  void measure();
  int summaryHeight(int width) const;
  int cardHeight(const Day &day) const;
  // Works out every day's place for the width, then puts the widgets there.
  void place();
  // Makes the rows and captions near the view and hands the rest back.
  void fill();
  void follow();
  QRect nearView() const;
  QRect rowRect(int index) const;
  QRect cardRect(const Day &day) const;
  int dayOf(int index) const;
  HistoryRow *takeRow(int index);
  void releaseRow(HistoryRow *row);

  const Translations &m_translations;
  Actions m_actions;
  HistorySummaryCard *m_summary = nullptr;
  GlassButton *m_more;
  QList<HistoryEntry> m_entries;  // in the order shown: by day, then as the server sent them
  QStringList m_keys;
  QHash<QString, int> m_indexOf;
  QList<Day> m_days;
  QList<int> m_dayAt;  // the day of each bill shown
  StaffNames m_names;
  bool m_hasMore = false;
  QHash<QString, HistoryRow *> m_rows;  // by key, the bills that have a row now
  QList<HistoryRow *> m_spare;
  QHash<QDate, SectionLabel *> m_captions;
  QPointer<QScrollArea> m_view;
  int m_rowHeight = 64;
  int m_captionHeight = 0;
  QMargins m_room;
  int m_moreTop = 0;
  int m_height = 0;
  bool m_filling = false;
};
