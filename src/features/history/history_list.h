#pragma once

#include "features/history/history_repository.h"
#include "features/history/history_state.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class GlassButton;
class HistoryRow;
class HistorySummaryCard;
class QVBoxLayout;
class Translations;

// The loaded bills under their totals, a card per day, and the button for older pages. A new
// state is taken in place: pages loaded further down are appended below what is shown and the
// button only follows the paging, so the reader's place and focus stay where they were.
class HistoryList : public QWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void(const HistoryEntry &)> open;
    std::function<void()> loadMore;
  };

  HistoryList(const Translations &translations, Actions actions, QWidget *parent = nullptr);

  // Shows `state`; false when the rows had to be laid out anew (other bills or another order).
  bool setState(const HistoryState &state, const StaffNames &names);

  QList<HistoryRow *> rows() const;
  HistorySummaryCard *summary() const { return m_summary; }
  // Null while no older page may follow.
  GlassButton *loadMoreButton() const;

 private:
  struct Day {
    QDate day;
    QVBoxLayout *rows = nullptr;
  };
  void clearDays();
  void appendEntries(const QList<HistoryEntry> &entries);
  HistoryRow *makeRow(const HistoryEntry &entry);
  void showSummary(const HistoryState &state);

  const Translations &m_translations;
  Actions m_actions;
  QVBoxLayout *m_column;
  HistorySummaryCard *m_summary = nullptr;
  QWidget *m_days;
  QVBoxLayout *m_daysLayout;
  QList<Day> m_dayList;
  QWidget *m_moreBox;
  GlassButton *m_more;
  QStringList m_ids;
  StaffNames m_names;
  bool m_hasMore = false;
  bool m_built = false;
};
