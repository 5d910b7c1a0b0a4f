#pragma once

#include <QPointer>
#include <QWidget>

class EmptyState;
class PageScaffold;
class SearchField;
class StaffMemberCard;
class StateScope;
class QVBoxLayout;

// The company's staff by role, searchable once the list is long; a card opens its editor and
// the header adds a member. Reads the staff and branch lists and changes nothing itself.
class StaffScreen : public QWidget {
  Q_OBJECT
 public:
  explicit StaffScreen(StateScope &scope, QWidget *parent = nullptr);

  PageScaffold *scaffold() const { return m_scaffold; }
  QList<StaffMemberCard *> cards() const;
  EmptyState *emptyState() const;
  // The search field; hidden while the list holds five members or fewer.
  SearchField *searchField() const { return m_search; }
  // The header's add action; null for a user who may give no role.
  QWidget *addAction() const { return m_add; }
  // The group captions shown, in order.
  QStringList groupTitles() const { return m_groupTitles; }

 private:
  enum class Mode { loading, failed, empty, list };
  Mode mode() const;
  bool canCreate() const;
  void rebuild();
  void rebuildBody();
  QWidget *buildList();
  void openNew();

  StateScope &m_scope;
  QVBoxLayout *m_layout;
  PageScaffold *m_scaffold = nullptr;
  QWidget *m_body = nullptr;
  QVBoxLayout *m_bodyLayout = nullptr;
  QWidget *m_shown = nullptr;
  QWidget *m_searchBox = nullptr;
  SearchField *m_search = nullptr;
  QWidget *m_add = nullptr;
  QString m_query;
  Mode m_mode = Mode::loading;
  QStringList m_groupTitles;
};
