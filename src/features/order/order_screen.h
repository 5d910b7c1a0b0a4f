#pragma once

#include "core/navigation/leave_guard.h"
#include "core/navigation/route_args.h"
#include "core/state/notifier.h"
#include "design/kit_widget.h"
#include "design/window_class.h"
#include "features/menu/catalog_sections.h"
#include "models/product.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>

#include <memory>
#include <optional>

class BillNotifier;
class BranchProductsNotifier;
class CartBar;
class CartNotifier;
class CartPanel;
class GlassButton;
class PageScaffold;
class ProductGrid;
class ProductImageCache;
class ProductTile;
class SearchField;
class StateScope;
class StickySectionBar;
class TablesNotifier;
class Translations;
class QHBoxLayout;
class QVBoxLayout;

// Order taking for one table: the branch's menu as category sections of product tiles, a
// search, and the table's cart (a side panel on wide windows, a bar with a review sheet on
// compact ones). Leaving with unsent lines asks first while the flag says so.
class OrderScreen : public KitWidget, public LeaveGuard {
  Q_OBJECT
 public:
  OrderScreen(StateScope &scope, OrderRouteArgs args, QWidget *parent = nullptr);
  ~OrderScreen() override;

  const QString &tableId() const { return m_tableId; }
  const QString &branchId() const { return m_branchId; }

  bool mayLeave() override;
  bool leaveNeedsConfirm() const;
  bool tableMissing() const;

  // The page's operations.
  static QCoro::Task<> sendOrder(QPointer<OrderScreen> self);
  static QCoro::Task<> reviewAndSendOrder(QPointer<OrderScreen> self);
  static QCoro::Task<> confirmLeaveOrder(QPointer<OrderScreen> self);
  void openLineNote(const Product &product);
  void openBillFromOrder();
  void goBack();

  // What tests look at.
  PageScaffold *page() const { return m_page; }
  SearchField *searchField() const { return m_search; }
  CartPanel *cartPanel() const { return m_panel; }
  CartBar *cartBar() const { return m_bar; }
  GlassButton *viewBillButton() const { return m_viewBill; }
  // A tile not made yet (far from the view) is made when asked for.
  ProductTile *tileFor(const QString &productId) const;
  QList<ProductTile *> tiles() const;
  QWidget *bodyState() const { return m_bodyState; }
  StickySectionBar *sectionBar() const;
  QStringList sectionIds() const { return m_sectionIds; }
  CartNotifier &cart() const { return m_cart; }

 protected:
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void kitChanged() override;

 private:
  void rebuildBody();
  void buildBody();
  // Lays a new or newly shown body out whole and makes the tiles near the view, before the
  // page paints or is grabbed: it paints once, settled.
  void settleBody();
  void syncCart();
  void syncHeader();
  void applyWindowClass();
  QString query() const;
  QList<Product> visibleProducts(bool *loaded) const;
  QWidget *buildProductGrid(const QList<Product> &products, bool insetByPage = true);
  void clearBody();
  void showBodyState(QWidget *state);
  void placeBar();

  StateScope &m_scope;
  const Translations &m_translations;
  QString m_tableId;
  QString m_tableName;
  QString m_branchId;
  QString m_searchText;
  CartNotifier &m_cart;
  BillNotifier &m_bill;
  std::shared_ptr<TablesNotifier> m_tables;
  std::shared_ptr<BranchProductsNotifier> m_products;
  std::shared_ptr<ValueNotifier<bool>> m_leaveFlag;
  ProductImageCache &m_images;
  bool m_confirming = false;
  bool m_shownMissing = false;

  QHBoxLayout *m_row;
  PageScaffold *m_page;
  SearchField *m_search;
  GlassButton *m_viewBill;
  QVBoxLayout *m_bodyLayout;
  QWidget *m_panelBox;
  CartPanel *m_panel;
  CartBar *m_bar;
  std::optional<WindowClass> m_windowClass;
  QPointer<QWidget> m_bodyState;
  QPointer<StickySectionBar> m_sectionBar;
  QList<QPointer<QWidget>> m_bodyWidgets;
  QHash<QString, QPointer<ProductTile>> m_tiles;  // The tiles made so far.
  struct TileSlot {
    QPointer<ProductGrid> grid;
    int index = 0;
  };
  QHash<QString, TileSlot> m_tileSlots;
  SectionKeys m_sectionKeys;
  QStringList m_sectionIds;
  QStringList m_tileOrder;
};
