#pragma once

#include "design/kit_widget.h"
#include "design/section_bar.h"
#include "features/menu/catalog_sections.h"
#include "features/menu/category_reorder_panel.h"
#include "features/menu/menu_product_tile.h"
#include "features/menu/menu_reorder.h"
#include "models/category.h"
#include "models/product.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>

#include <memory>
#include <optional>

class BranchProductsNotifier;
class GlassIconButton;
class PageScaffold;
class ProductImageCache;
class QVBoxLayout;
class SearchField;
class StateScope;
class Translations;

// The Menu tab: every category as a section with the selected branch's products, a search,
// the branch's price and availability per product, and a reorder mode for the categories and
// each category's products.
class MenuScreen : public KitWidget {
  Q_OBJECT
 public:
  explicit MenuScreen(StateScope &scope, QWidget *parent = nullptr);
  ~MenuScreen() override;

  // The category the add-product action proposes.
  std::optional<QString> proposedCategoryId() const;
  bool reorderMode() const { return m_reorderMode; }
  const std::optional<QStringList> &savedOrder() const { return m_savedOrder; }
  // What the reorder panel rearranges: none for the categories themselves.
  std::optional<QString> reorderTarget() const;
  QList<ReorderItem> reorderRows() const;

  void setReorderMode(bool on);
  void selectReorderTarget(std::optional<QString> categoryId);
  const std::optional<QString> &currentCategoryId() const { return m_currentCategoryId; }
  // Set by the editors after a save or delete.
  void setCurrentCategoryId(std::optional<QString> categoryId);
  // The pull to refresh: reloads the catalogue outside the reorder mode.
  QCoro::Task<> refreshFromPull();

  // The page's operations.
  static QCoro::Task<> reorderMenuFromDrag(QPointer<MenuScreen> self,
                                           std::optional<QString> categoryId,
                                           QList<ReorderItem> rows, int from, int to);
  static QCoro::Task<> toggleBranchAvailability(QPointer<MenuScreen> self, QString branchId,
                                                Product product, bool available);

  StateScope &scope() const { return m_scope; }

  // What tests look at.
  PageScaffold *page() const { return m_page; }
  SearchField *searchField() const { return m_search; }
  GlassIconButton *reorderButton() const { return m_reorderButton; }
  GlassIconButton *addCategoryButton() const { return m_addCategory; }
  GlassIconButton *addProductButton() const { return m_addProduct; }
  StickySectionBar *sectionBar() const { return m_sectionBar; }
  QStringList sectionIds() const { return m_sectionIds; }
  QWidget *sectionHeader(const QString &categoryId) const;
  MenuProductTile *tileFor(const QString &productId) const;
  QList<MenuProductTile *> tiles() const;
  QWidget *bodyState() const { return m_bodyState; }
  CategoryReorderPanel *reorderPanel() const { return m_reorderPanel; }

 signals:
  // The editors' entry points: none for a new record.
  void categoryEditorRequested(const std::optional<QString> &categoryId);
  void productEditorRequested(const std::optional<QString> &productId, const QString &categoryId);

 private:
  void openCategoryEditor(const std::optional<QString> &categoryId);
  void openProductEditor(const std::optional<QString> &productId, const QString &categoryId);
  void followBranch();
  void rebuild();
  void clearBody();
  void syncActions();
  void showBodyState(QWidget *state);
  void buildSections();
  CatalogSection sectionOf(const Category &category);
  QHash<QString, QList<Product>> productsByCategory() const;
  // Makes each section's body again when the categories read as they are shown; false when
  // the page has to be built anew.
  bool replaceBodiesOnly(const QList<Category> &all);
  // Shows the sections and rows that match the search, hides the rest: a keystroke rebuilds
  // nothing.
  void applySearch();
  // Builds the shown sections whose place is near the view, once the page is laid out.
  void buildSectionsNearView();
  void buildReorderPanel();
  QWidget *categoryBody(const Category &category, const QList<Product> &rows);
  int estimatedBodyHeight(const QList<Product> &rows) const;
  QList<Category> categories() const;
  std::optional<QList<Product>> products() const;
  QString query() const;
  bool canReorder() const;

  StateScope &m_scope;
  const Translations &m_translations;
  ProductImageCache &m_images;
  std::optional<QString> m_branchId;
  std::shared_ptr<BranchProductsNotifier> m_products;
  QMetaObject::Connection m_productsConnection;

  std::optional<QString> m_currentCategoryId;
  QString m_searchText;
  SectionKeys m_sectionKeys;
  bool m_reorderMode = false;
  std::optional<QString> m_reorderCategoryId;
  std::optional<QStringList> m_savedOrder;
  bool m_rebuildAfterDrag = false;
  // The row whose handle held the keyboard focus when it was moved: the new panel gives it back.
  std::optional<QString> m_reorderFocus;

  PageScaffold *m_page = nullptr;
  SearchField *m_search;
  GlassIconButton *m_reorderButton;
  GlassIconButton *m_addCategory;
  GlassIconButton *m_addProduct;
  QVBoxLayout *m_bodyLayout;
  QList<QPointer<QWidget>> m_bodyWidgets;
  QPointer<QWidget> m_bodyState;
  QPointer<StickySectionBar> m_sectionBar;
  QPointer<CategoryReorderPanel> m_reorderPanel;
  // What a section's header and chip show.
  struct SectionLook {
    QString title;
    QString icon;
    std::optional<QString> imageUrl;
    std::optional<QString> editTooltip;
    bool operator==(const SectionLook &) const = default;
  };
  // A category's section as built, with all its products; the search hides what misses.
  struct BuiltSection {
    QString id;
    SectionLook look;
    SectionEntry chip;
    QPointer<QWidget> header;
    QPointer<CatalogSectionBody> body;
    QList<Product> rows;
    QStringList names;  // lower-cased, as the search compares them
  };
  QList<BuiltSection> m_sections;
  BuiltSection builtSectionOf(const CatalogSection &section, QList<Product> rows) const;
  QPointer<QWidget> m_noMatch;
  QHash<QString, QPointer<MenuProductTile>> m_tiles;
  QStringList m_sectionIds;
};
