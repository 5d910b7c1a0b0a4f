#pragma once

#include "models/branch.h"
#include "models/table_info.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class PageScaffold;
class StateScope;
class TableAdminTile;
class TableReorderList;
class TablesNotifier;
class QVBoxLayout;

// The tables of the selected branch by area, for users who manage tables: add, edit, delete,
// put in order by dragging, and each table's QR guest link. Writes refresh the floor's list,
// which this page shows too.
class TablesAdminScreen : public QWidget {
  Q_OBJECT
 public:
  explicit TablesAdminScreen(StateScope &scope, QWidget *parent = nullptr);
  ~TablesAdminScreen() override;

  bool isReorderMode() const { return m_reorderMode; }
  void setReorderMode(bool on);
  // The list on screen: the order being saved while a reorder runs, else the loaded tables.
  QList<TableInfo> shownTables() const;
  const std::optional<QList<TableInfo>> &pendingTables() const { return m_pending; }
  std::optional<Branch> selectedBranch() const;

  PageScaffold *scaffold() const { return m_scaffold; }
  QWidget *reorderAction() const { return m_reorderAction; }
  QWidget *addAction() const { return m_addAction; }
  QList<TableAdminTile *> tiles() const;
  TableReorderList *reorderList() const;
  // The page's own entry of the branch's tables; null while no branch is selected.
  TablesNotifier *tables() const { return m_tables.get(); }

  // reorderTablesFromDrag: shows the new order at once and saves it; the server's order
  // returns with the refresh.
  static QCoro::Task<> reorderTablesFromDrag(QPointer<TablesAdminScreen> self, QString branchId,
                                             QList<TableInfo> tables, qsizetype from, qsizetype to);

 private:
  void follow();
  void rebuild();
  // A new list of tables: the page and unchanged tiles stay (focus and scroll with them); only
  // a tile whose table changed is built again, and the whole page when more than that did.
  void update();
  bool updateTilesInPlace();
  // What the page's frame and the list's layout were built for.
  QString frameKey() const;
  QWidget *buildContent();
  QWidget *buildGroups(const QList<TableInfo> &tables);
  TableAdminTile *makeTile(const TableInfo &table);
  void openEditor(std::optional<TableInfo> table);
  void openQr(const Branch &branch, const TableInfo &table);
  static QCoro::Task<> confirmDeleteTable(QPointer<TablesAdminScreen> self, QString branchId,
                                          TableInfo table);
  static QCoro::Task<std::optional<QString>> rotateAndRebuildLink(QPointer<TablesAdminScreen> self,
                                                                  Branch branch, TableInfo table);

  StateScope &m_scope;
  QVBoxLayout *m_layout;
  PageScaffold *m_scaffold = nullptr;
  QWidget *m_reorderAction = nullptr;
  QWidget *m_addAction = nullptr;
  std::shared_ptr<TablesNotifier> m_tables;
  QMetaObject::Connection m_tablesConnection;
  bool m_reorderMode = false;
  bool m_rebuildPending = false;  // a change came during a drag; shown once it ends
  std::optional<QList<TableInfo>> m_pending;
  QString m_frameKey;
  struct ShownTile {
    QString key;  // what the tile shows of its table
    QPointer<TableAdminTile> tile;
  };
  QList<ShownTile> m_shownTiles;  // the list's tiles in their order, none for another view
  QStringList m_shownLayout;      // areas and table ids, in order
};
