#pragma once

#include <QWidget>

class BranchCard;
class EmptyState;
class PageScaffold;
class StateScope;
class QVBoxLayout;

// The owner's branches, each opening its editor; anyone else sees the page refused, and the
// page asks the server nothing for them.
class BranchesScreen : public QWidget {
  Q_OBJECT
 public:
  explicit BranchesScreen(StateScope &scope, QWidget *parent = nullptr);

  PageScaffold *scaffold() const { return m_scaffold; }
  QList<BranchCard *> cards() const;
  EmptyState *emptyState() const;
  bool isForbidden() const { return m_forbidden; }
  // The header's add action; null on the refused page.
  QWidget *addAction() const { return m_add; }

 private:
  void rebuild();
  void rebuildBody();
  QWidget *buildList();

  StateScope &m_scope;
  QVBoxLayout *m_layout;
  PageScaffold *m_scaffold = nullptr;
  QWidget *m_body = nullptr;
  QVBoxLayout *m_bodyLayout = nullptr;
  QWidget *m_shown = nullptr;
  QWidget *m_add = nullptr;
  bool m_forbidden = true;
  QMetaObject::Connection m_listConnection;
};
