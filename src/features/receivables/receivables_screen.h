#pragma once

#include <QWidget>

#include <memory>

class MoneyText;
class PageScaffold;
class ReceivableCard;
class ReceivablesNotifier;
class SegmentedControl;
class StateScope;
class QVBoxLayout;
class Receivable;

// The receivables of the selected branch, open or settled, with the total still owed and,
// for users who close bills, the way to record a collection.
class ReceivablesScreen : public QWidget {
  Q_OBJECT
 public:
  explicit ReceivablesScreen(StateScope &scope, QWidget *parent = nullptr);
  ~ReceivablesScreen() override;

  const QString &status() const { return m_status; }
  void setStatus(const QString &status);
  // Loads the shown list again (pull to refresh; F5 here).
  void refresh();
  bool canCollect() const;

  PageScaffold *scaffold() const { return m_scaffold; }
  SegmentedControl *statusControl() const { return m_statusControl; }
  QWidget *body() const { return m_body; }
  // Null unless the open list with entries is shown.
  MoneyText *totalOpen() const;
  QList<ReceivableCard *> cards() const;
  // The list being watched; null while no branch is selected.
  ReceivablesNotifier *entry() const { return m_entry.get(); }

 private:
  void buildScaffold();
  void follow();
  void rebuildBody();
  QWidget *buildList(const QList<Receivable> &receivables);
  void openCollect(const Receivable &receivable);

  StateScope &m_scope;
  QString m_status = QStringLiteral("open");
  std::shared_ptr<ReceivablesNotifier> m_entry;
  QMetaObject::Connection m_entryConnection;
  QVBoxLayout *m_layout;
  PageScaffold *m_scaffold = nullptr;
  SegmentedControl *m_statusControl = nullptr;
  QWidget *m_body = nullptr;
  QVBoxLayout *m_bodyLayout = nullptr;
  QWidget *m_shown = nullptr;
};
