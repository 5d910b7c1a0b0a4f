#pragma once

#include "features/history/history_repository.h"

#include <QCoro/QCoroTask>
#include <QTimer>
#include <QWidget>

#include <optional>

class HistoryEntry;
class HistoryList;
class HistoryRow;
struct HistoryState;
class HistoryPeriodBar;
class HistorySummaryCard;
class GlassButton;
class PageScaffold;
class StateScope;
class QVBoxLayout;

// The closed and voided bills of the selected branch for a period, grouped by day under the
// totals of what is loaded, with paging, pull to refresh and each bill's detail on a tap.
class HistoryScreen : public QWidget {
  Q_OBJECT
 public:
  explicit HistoryScreen(StateScope &scope, QWidget *parent = nullptr);
  ~HistoryScreen() override;

  PageScaffold *scaffold() const { return m_scaffold; }
  HistoryPeriodBar *periodBar() const { return m_periodBar; }
  QWidget *body() const { return m_body; }
  // Every bill's row (see HistoryList::rows); the list itself makes only those near the view.
  QList<HistoryRow *> rows() const;
  HistoryList *list() const { return shownList(); }
  HistorySummaryCard *summary() const;
  GlassButton *loadMoreButton() const;

  void openDetail(const HistoryEntry &entry);
  QCoro::Task<> pickCustomRange();
  // Reopens a closed bill; true when it was reopened and the page is still shown.
  QCoro::Task<bool> reopenFromHistory(HistoryEntry entry, QString reason);

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void buildScaffold();
  std::optional<QString> branchName() const;
  // Shows what the history holds now; a list already shown takes it in place.
  void rebuildBody();
  HistoryList *shownList() const;
  HistoryList *newList();
  void updateList(HistoryList &list, const HistoryState &state, const StaffNames &names);
  void applyInsets();
  QCoro::Task<> loadMore();
  QCoro::Task<> pullRefresh();

  StateScope &m_scope;
  QVBoxLayout *m_layout;
  PageScaffold *m_scaffold = nullptr;
  HistoryPeriodBar *m_periodBar = nullptr;
  QWidget *m_body = nullptr;
  QVBoxLayout *m_bodyLayout = nullptr;
  QWidget *m_shown = nullptr;
  QTimer m_bodyTimer;
};
