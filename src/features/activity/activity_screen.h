#pragma once

#include <QCoro/QCoroTask>

#include <QHash>
#include <QSet>
#include <QString>
#include <QWidget>

class ActivityEntryCard;
class ActivityList;
class ActorFilterChip;
class PageScaffold;
class StateScope;
class GlassButton;
class QVBoxLayout;

// The activity log: entries newest first by local day, each opening to its changes, narrowed
// to one person by the chip above; further pages load near the end, pulling down reloads.
class ActivityScreen : public QWidget {
  Q_OBJECT
 public:
  // Closer to the end than this, scrolling loads the next page.
  static constexpr int kLoadMoreDistance = 400;

  explicit ActivityScreen(StateScope &scope, QWidget *parent = nullptr);
  ~ActivityScreen() override;

  PageScaffold *scaffold() const { return m_scaffold; }
  ActorFilterChip *filterChip() const { return m_chip; }
  QWidget *body() const { return m_body; }
  QList<ActivityEntryCard *> cards() const;
  // The day titles shown, in order.
  QStringList dayTitles() const;
  GlassButton *loadMoreButton() const;
  // No rebuild is queued and the scroll position is back after the last one.
  bool isLaidOut() const { return !m_rebuildQueued && !m_restoringScroll; }
  // Names of people by id: the staff list, then the signed-in user.
  QHash<QString, QString> actorNames() const;

  QCoro::Task<> refreshActivity();
  QCoro::Task<> loadMoreActivity();
  void retryActivity();

 private:
  void buildScaffold();
  // Queues one update of the page for the next turn of the loop, with the chip when asked.
  void scheduleRebuild(bool chip);
  // Shows what the log holds now; a list already shown takes it in place.
  void rebuildBody();
  void restoreScroll(int scroll);
  void rebuildChip();
  ActivityList *shownList() const;
  void onActivityScroll();
  void toggle(QSet<QString> &ids, const QString &id);

  StateScope &m_scope;
  QSet<QString> m_expandedIds;
  QSet<QString> m_rawIds;
  QVBoxLayout *m_layout;
  PageScaffold *m_scaffold = nullptr;
  QWidget *m_chipBox = nullptr;
  ActorFilterChip *m_chip = nullptr;
  QWidget *m_body = nullptr;
  QVBoxLayout *m_bodyLayout = nullptr;
  QWidget *m_shown = nullptr;
  bool m_rebuildQueued = false;
  bool m_chipQueued = false;
  bool m_restoringScroll = false;
};
