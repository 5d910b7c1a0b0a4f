#pragma once

#include "features/activity/activity_state.h"
#include "models/branch.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>

class ActivityEntryCard;
class GlassButton;
class QVBoxLayout;
class Translations;

// What the activity list shows: the loaded entries and how each card is open.
struct ActivityListInput {
  ActivityState state;
  QHash<QString, QString> actorNames;
  QList<Branch> branches;
  QSet<QString> expandedIds;
  QSet<QString> rawIds;
  QDateTime now;
};

// The loaded entries in a card per local day with the button for the next page. A new input is
// taken in place: a further page goes below the shown cards, an opened card alone is made
// anew, and the button only follows the paging.
class ActivityList : public QWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void(const QString &id)> toggle;
    std::function<void(const QString &id)> toggleRaw;
    std::function<void()> loadMore;
  };

  ActivityList(const Translations &translations, Actions actions, QWidget *parent = nullptr);

  // Shows `input`; false when the cards had to be laid out anew (another list, other names).
  bool setInput(const ActivityListInput &input);

  QList<ActivityEntryCard *> cards() const;
  // Null while no further page may follow.
  GlassButton *loadMoreButton() const;

 private:
  void clearDays();
  void appendEntries(const QList<AuditEntry> &entries);
  ActivityEntryCard *makeCard(const AuditEntry &entry);
  void reopenCards(const QSet<QString> &ids);

  const Translations &m_translations;
  Actions m_actions;
  QWidget *m_days;
  QVBoxLayout *m_daysLayout;
  QList<std::pair<QDate, QVBoxLayout *>> m_dayList;
  QWidget *m_moreBox;
  GlassButton *m_more;
  ActivityListInput m_input;
  QStringList m_ids;
  bool m_built = false;
};
