#pragma once

#include "core/state/notifier.h"
#include "design/kit_widget.h"
#include "models/table_info.h"

#include <QHash>
#include <QPointer>

#include <memory>
#include <optional>

class FloorSummaryNotifier;
class FloorSummaryStrip;
class FloorTableTile;
class PageScaffold;
class PillBadge;
class SectionLabel;
class SegmentedControl;
class StateScope;
class StickySectionBar;
class TableGrid;
class TablesNotifier;
class Translations;
class QVBoxLayout;

// The first tab: the tables of the selected branch by area, coloured by state, with the
// branch's one-line summary, today's figures, the busy/free filter and adding a table.
// A tile opens the table's order, or its bill when it has one and the flag allows it.
class FloorScreen : public KitWidget {
  Q_OBJECT
 public:
  explicit FloorScreen(StateScope &scope, QWidget *parent = nullptr);
  ~FloorScreen() override;

  const QString &filter() const { return m_filter; }
  void setFilter(const QString &filter);

  PageScaffold *page() const;
  // The shown tiles in order, and the one of a table.
  QList<FloorTableTile *> tiles() const;
  FloorTableTile *tileFor(const QString &tableId) const;
  QStringList areaNames() const;
  FloorSummaryStrip *summaryStrip() const;
  StickySectionBar *areaBar() const;
  PillBadge *attentionBadge() const;
  // The body when it is a loading, empty or error block (else null).
  QWidget *bodyState() const { return m_bodyState; }
  QWidget *addTableButton() const { return m_addButton; }
  QWidget *branchPicker() const { return m_branchPicker; }
  std::optional<QString> branchId() const { return m_branchId; }

  // onRefreshTables: the desktop's pull-to-refresh (F5).
  void refreshTables();
  void openTable(const TableInfo &table);
  void openAddTable();

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  struct Shape;
  void rebuildPage();
  void buildFullFloor();
  QWidget *buildHeaderColumn();
  void refreshFloor();
  void refreshBody(const QList<TableInfo> *tables);
  void showBodyState(QWidget *state);
  void clearBody();
  void refreshSummary();

  StateScope &m_scope;
  const Translations &m_translations;
  QString m_filter = QStringLiteral("all");
  std::optional<QString> m_branchId;
  std::shared_ptr<TablesNotifier> m_tables;
  std::shared_ptr<FloorSummaryNotifier> m_summary;
  std::shared_ptr<ValueNotifier<bool>> m_openBillFlag;
  std::shared_ptr<ValueNotifier<Json>> m_floorSettings;
  QMetaObject::Connection m_tablesConnection;
  QMetaObject::Connection m_summaryConnection;
  std::unique_ptr<Shape> m_shape;

  QVBoxLayout *m_root;
  QPointer<PageScaffold> m_page;
  QVBoxLayout *m_bodyLayout = nullptr;
  QPointer<QWidget> m_bodyState;
  QPointer<FloorSummaryStrip> m_strip;
  QPointer<QWidget> m_stripBox;
  QPointer<SegmentedControl> m_filterControl;
  QPointer<PillBadge> m_attention;
  QPointer<QWidget> m_attentionBox;
  QPointer<QWidget> m_addButton;
  QPointer<QWidget> m_branchPicker;
  QPointer<StickySectionBar> m_areaBar;
  QList<QPointer<QWidget>> m_bodyWidgets;
  QList<QPointer<TableGrid>> m_grids;
  QHash<QString, QPointer<SectionLabel>> m_areaKeys;
  QHash<QString, QPointer<FloorTableTile>> m_tiles;
  QList<QString> m_tileOrder;
  QList<QPair<QString, QStringList>> m_layoutSignature;
  QList<TableInfo> m_shownTables;
};
