/*
 * Shows the menu as category sections with product tiles and keeps it in step with the notifiers
 * for branch, categories, products and the administration record. Their changes lead to rebuild(),
 * which picks one body: the reorder panel, an error, a spinner, an empty state or the sections.
 * While sections exist, a search keystroke goes through applySearch() instead, which shows and
 * hides what is already made. A drop in the reorder panel puts the new ids in m_savedOrder,
 * redraws from them, sends them and reloads before letting them go. The two static coroutines hold
 * the screen by QPointer and test it again after each wait, since it can be destroyed meanwhile.
 */
#include "features/menu/menu_screen.h"

#include "core/api/error_message.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"
#include "design/app_theme.h"
#include "design/empty_state.h"
#include "design/glass_icon_button.h"
#include "design/kit_context.h"
#include "design/loading_view.h"
#include "design/page_body.h"
#include "design/page_rest_fill.h"
#include "design/page_scaffold.h"
#include "design/page_side_insets.h"
#include "design/pill_badge.h"
#include "design/search_field.h"
#include "design/section_bar.h"
#include "design/toast.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/common/product_image_cache.h"
#include "features/menu/branch_price_dialog.h"
#include "features/menu/branch_products_family.h"
#include "features/menu/category_editor.h"
#include "features/menu/category_reorder_panel.h"
#include "features/menu/menu_admin_notifier.h"
#include "features/menu/menu_admin_repository.h"
#include "features/menu/menu_categories_notifier.h"
#include "features/menu/menu_product_tile.h"
#include "features/menu/product_editor.h"
#include "features/menu/refresh_catalog.h"
#include "features/menu/station_text.h"
#include "shell/refresh_with_toast.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kMenuActionSize = 48;
constexpr int kMenuRowGap = 8;
constexpr int kMenuChipBelow = 8;
constexpr int kMenuSearchTop = 8;
constexpr int kMenuStateMinHeight = 320;

QWidget *centredMenuState(QWidget *child) {
  QWidget *box = centredInBody(child);
  // In the middle of the room under the search, not high up in it.
  keepFillingPageRest(box, kMenuStateMinHeight);
  return box;
}

QString stationIcon(PrepStation station) {
  // There is no default case, so the compiler can warn when a station is added. Kitchen leaves the
  // switch and shares the return below it.
  switch (station) {
    case PrepStation::bar:
      return QStringLiteral("local_bar_rounded");
    case PrepStation::none:
      return QStringLiteral("check_circle_outline_rounded");
    case PrepStation::kitchen:
      break;
  }
  return QStringLiteral("soup_kitchen_rounded");
}

// Made outside the coroutines: GCC 12 cannot keep these literals in a coroutine frame.
QString reorderConflictText(const Translations &tr) {
  return tr.text(TextKey(u"menu.reorder_conflict"));
}

// Hidden by the search, not merely not shown yet.
bool filteredOut(const QWidget *widget) {
  // Qt marks a new widget as hidden until it is first shown, so the hidden flag alone would count
  // fresh children too. The explicit flag is added once show() or hide() has been called on the
  // widget itself.
  return widget->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
         widget->testAttribute(Qt::WA_WState_Hidden);
}

// Only a change touches the widget: showing one that is on its way anyway would show it
// before its layout has placed it.
void showUnlessFiltered(QWidget *widget, bool shown) {
  // Equal values mean the widget disagrees with the wish: filtered out but wanted, or not filtered
  // out and unwanted. A null widget, such as a tile not built yet, is passed over.
  if (widget && filteredOut(widget) == shown) widget->setVisible(shown);
}

// An error that is not an ApiError gives false, so reorderMenuFromDrag() falls back to the general
// error text for it.
bool isInvalidOrder(const AppError &error) {
  const ApiError *api = error.as<ApiError>();
  return api && api->code == QLatin1String("invalid_order");
}
}  // namespace

// The actions, the search and the body layout are made before anything else because followBranch()
// and rebuild() at the end work on them. The notifiers are connected before that first build.
MenuScreen::MenuScreen(StateScope &scope, QWidget *parent)
    : KitWidget(parent),
      m_scope(scope),
      m_translations(scope.read<Translations>()),
      m_images(scope.read<ProductImageCache>()) {
  const Translations &tr = m_translations;
  m_reorderButton =
      new GlassIconButton(QStringLiteral("swap_vert_rounded"), tr.text(TextKey(u"menu.reorder")),
                          nullptr, kMenuActionSize);
  connect(m_reorderButton, &Pressable::tapped, this, [this] { setReorderMode(!m_reorderMode); });
  m_addCategory =
      new GlassIconButton(QStringLiteral("create_new_folder_rounded"),
                          tr.text(TextKey(u"menu.add_category")), nullptr, kMenuActionSize);
  connect(m_addCategory, &Pressable::tapped, this,
          [this] { emit categoryEditorRequested(std::nullopt); });
  m_addProduct =
      new GlassIconButton(QStringLiteral("add_rounded"), tr.text(TextKey(u"menu.add_product")),
                          nullptr, kMenuActionSize);
  connect(m_addProduct, &Pressable::tapped, this, [this] {
    // The category is worked out at the tap, so it follows the current section. With none to
    // propose nothing is emitted, and syncActions() hides the button in that case.
    if (const std::optional<QString> category = proposedCategoryId())
      emit productEditorRequested(std::nullopt, *category);
  });
  m_search = new SearchField(tr.text(TextKey(u"menu.search")), tr.text(TextKey(u"common.clear")));
  connect(m_search, &GlassTextField::changed, this, [this](const QString &text) {
    m_searchText = text;
    // Without sections the body is a state or the reorder panel and has nothing to filter, so the
    // page is chosen afresh.
    if (m_sections.isEmpty()) {
      rebuild();
    } else {
      applySearch();
      buildSectionsNearView();
    }
  });

  auto *body = new QWidget;
  m_bodyLayout = new QVBoxLayout(body);
  m_bodyLayout->setContentsMargins(0, kMenuSearchTop, 0, 0);
  m_bodyLayout->setSpacing(0);

  PageScaffoldFields fields;
  fields.title = tr.text(TextKey(u"menu.title"));
  fields.subtitle = tr.text(TextKey(u"menu.subtitle"));
  fields.actions << m_reorderButton << m_addCategory << m_addProduct;
  fields.headerBottom = m_search;
  fields.slivers << body;
  fields.limitWidth = false;
  fields.onRefresh = [self = QPointer<MenuScreen>(this)]() -> QCoro::Task<> {
    if (self) co_await self->refreshFromPull();
  };
  m_page = new PageScaffold(std::move(fields));
  auto *root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->addWidget(m_page);

  connect(&scope.read<SelectedBranchNotifier>(), &NotifierBase::changed, this, [this] {
    // The products have to be switched first, or rebuild() would fill the sections from the
    // previous branch.
    followBranch();
    rebuild();
  });
  connect(&scope.read<MenuCategoriesNotifier>(), &NotifierBase::changed, this,
          [this] { rebuild(); });
  // The reorder panel shows nothing of the administration record.
  connect(&scope.read<MenuAdminNotifier>(), &NotifierBase::changed, this, [this] {
    // Leaving the reorder mode rebuilds, so a change passed over here is still picked up then.
    if (!m_reorderMode) rebuild();
  });
  connect(this, &MenuScreen::categoryEditorRequested, this,
          [this](const std::optional<QString> &categoryId) { openCategoryEditor(categoryId); });
  connect(this, &MenuScreen::productEditorRequested, this,
          [this](const std::optional<QString> &productId, const QString &categoryId) {
            openProductEditor(productId, categoryId);
          });
  followBranch();
  rebuild();
}

MenuScreen::~MenuScreen() = default;

void MenuScreen::openCategoryEditor(const std::optional<QString> &categoryId) {
  // Stays empty for a new category. For an id the record is looked up in the list as it is now, so
  // the editor does not open on values from when the section was built.
  std::optional<Category> category;
  if (categoryId)
    for (const Category &known : categories())
      if (known.id() == *categoryId) category = known;
  if (categoryId && !category) return;  // gone meanwhile
  showCategoryEditor(this, category);
}

void MenuScreen::openProductEditor(const std::optional<QString> &productId,
                                   const QString &categoryId) {
  std::optional<Product> product;
  if (productId)
    for (const Product &known : products().value_or(QList<Product>()))
      if (known.id() == *productId) product = known;
  // The product may have left the list since its tile was made, for example after a change of
  // branch. Going on would open the editor as if for a new product.
  if (productId && !product) return;
  showProductEditor(this, categoryId, product);
}

void MenuScreen::followBranch() {
  const std::optional<QString> branchId = m_scope.read<SelectedBranchNotifier>().value();
  // An unchanged branch keeps its notifier and connection. A chosen branch that has no product
  // notifier yet is asked for again, even if its id is the same.
  if (branchId == m_branchId && (m_products || !branchId)) return;
  m_branchId = branchId;
  // The previous branch's notifier may live on elsewhere, and its changes would go on rebuilding
  // this page. On the first call the connection is empty and this does nothing.
  disconnect(m_productsConnection);
  m_products = branchId ? m_scope.read<BranchProductsFamily>().products(*branchId) : nullptr;
  if (m_products)
    m_productsConnection =
        connect(m_products.get(), &NotifierBase::changed, this, [this] { rebuild(); });
}

// Gives an empty list while nothing is loaded as well as for a menu without categories. rebuild()
// tells these apart by looking at the notifier's state itself.
QList<Category> MenuScreen::categories() const {
  const QList<Category> *all = m_scope.read<MenuCategoriesNotifier>().value().valueOrNull();
  return all ? *all : QList<Category>();
}

// No value means that no branch is followed; an empty list means that its products are not there
// yet or that it has none. The callers here treat both as no products.
std::optional<QList<Product>> MenuScreen::products() const {
  if (!m_products) return std::nullopt;
  const QList<Product> *list = m_products->value().valueOrNull();
  return list ? *list : QList<Product>();
}

// Lower-cased like the names in builtSectionOf(), so " Soup " finds "tomato soup". Spaces alone
// count as no search.
QString MenuScreen::query() const {
  return m_searchText.trimmed().toLower();
}

std::optional<QString> MenuScreen::proposedCategoryId() const {
  // The current category wins over the first of the list, and without either there is no proposal.
  if (m_currentCategoryId) return m_currentCategoryId;
  const QList<Category> all = categories();
  if (!all.isEmpty()) return all.front().id();
  return std::nullopt;
}

// A move needs two rows in one list: two categories, or two products of the same category. One
// category with two products is enough; one category with a single product is not.
bool MenuScreen::canReorder() const {
  const QList<Category> all = categories();
  if (all.size() >= 2) return true;
  QHash<QString, int> perCategory;
  for (const Product &product : products().value_or(QList<Product>()))
    if (++perCategory[product.categoryId()] >= 2) return true;
  return false;
}

std::optional<QString> MenuScreen::reorderTarget() const {
  if (!m_reorderCategoryId) return std::nullopt;
  const QList<Category> all = categories();
  const bool known = std::any_of(all.begin(), all.end(), [this](const Category &category) {
    return category.id() == *m_reorderCategoryId;
  });
  // A category that has been deleted falls back to no target, so the panel shows the categories
  // instead of an empty product list.
  return known ? m_reorderCategoryId : std::nullopt;
}

QList<ReorderItem> MenuScreen::reorderRows() const {
  QList<ReorderItem> rows;
  const std::optional<QString> target = reorderTarget();
  if (!target) {
    for (const Category &category : categories())
      rows << ReorderItem{category.id(), category.name(), category.icon(), category.imageUrl(),
                          !category.isActive()};
  } else {
    // Hidden products are listed too, so that their place can be changed. They carry no icon,
    // hence the empty string.
    for (const Product &product : products().value_or(QList<Product>()))
      if (product.categoryId() == *target)
        rows << ReorderItem{product.id(), product.name(), QString(), product.imageUrl(),
                            !product.isActive()};
  }
  return sortBySavedOrder(rows, m_savedOrder);
}

void MenuScreen::setReorderMode(bool on) {
  m_reorderMode = on;
  m_savedOrder.reset();
  rebuild();
}

void MenuScreen::selectReorderTarget(std::optional<QString> categoryId) {
  m_reorderCategoryId = std::move(categoryId);
  // The held order names rows of the previous target and means nothing for the new one.
  m_savedOrder.reset();
  rebuild();
}

void MenuScreen::setCurrentCategoryId(std::optional<QString> categoryId) {
  m_currentCategoryId = std::move(categoryId);
  // The add-product button depends on the current category, so syncActions() has to run again.
  rebuild();
}

void MenuScreen::syncActions() {
  const Translations &tr = m_translations;
  // Stays visible during the mode even if the rows have dwindled to one, as the same button is the
  // way out of it.
  m_reorderButton->setVisible(m_reorderMode || canReorder());
  m_reorderButton->setIcon(m_reorderMode ? QStringLiteral("check_rounded")
                                         : QStringLiteral("swap_vert_rounded"));
  m_reorderButton->setTooltipText(m_reorderMode ? tr.text(TextKey(u"menu.reorder_done"))
                                                : tr.text(TextKey(u"menu.reorder")));
  m_addCategory->setVisible(!m_reorderMode);
  m_addProduct->setVisible(!m_reorderMode && proposedCategoryId().has_value());
  m_search->setVisible(!m_reorderMode && !categories().isEmpty());
  // Rows being reordered are not pulled away under a drag.
  if (PullToRefresh *pull = m_page ? m_page->pullToRefresh() : nullptr)
    pull->setOffered(!m_reorderMode);
}

// The focus has to be read before the panel goes. An id already noted by a drop is kept, and
// leaving the mode notes nothing because m_reorderMode is off by then.
void MenuScreen::clearBody() {
  // A handle holding the keyboard focus hands it to its row's handle in the next panel.
  if (m_reorderMode && m_reorderPanel && !m_reorderFocus)
    for (ReorderRow *row : m_reorderPanel->rows())
      if (row->handle() == window()->focusWidget()) m_reorderFocus = row->item().id;
  // The pinned chip bar lives over the page, outside the sticky part that owns it.
  if (m_sectionBar) m_sectionBar->bar()->hide();
  for (const QPointer<QWidget> &widget : m_bodyWidgets)
    if (widget) {
      // Hiding frees the room in the layout at once. Deletion waits for the event loop because the
      // call can come from a signal of one of these widgets, such as the panel's targetSelected,
      // and the sender must outlive its own handler.
      widget->hide();
      widget->deleteLater();
    }
  m_bodyWidgets.clear();
  m_sections.clear();
  m_noMatch = nullptr;
  m_tiles.clear();
  m_sectionIds.clear();
  m_bodyState = nullptr;
  m_sectionBar = nullptr;
  m_reorderPanel = nullptr;
}

void MenuScreen::showBodyState(QWidget *state) {
  QWidget *box = centredMenuState(state);
  m_bodyState = state;
  m_bodyLayout->addWidget(box);
  // The box is recorded rather than the state inside it, since the box is what sits in the layout.
  // applySearch() reads it back from the end of this list.
  m_bodyWidgets << box;
}

void MenuScreen::rebuild() {
  // A row held by its handle stays under the pointer; the new lists show on the drop.
  if (m_reorderPanel && m_reorderPanel->isDragging()) {
    // The panel's dragEnded handler looks at this flag, so several changes during one drag end in
    // a single rebuild.
    m_rebuildAfterDrag = true;
    return;
  }
  m_rebuildAfterDrag = false;
  // Runs before the early returns below, so the header buttons are right whichever body is kept or
  // built.
  syncActions();
  const QList<Category> all = categories();
  // A new product list under the same categories keeps the headers and chips.
  if (!m_reorderMode && !all.isEmpty() && !m_noMatch && replaceBodiesOnly(all)) return;
  // Reached as well when the no-match state is up: the page is then built anew rather than patched
  // around it.
  clearBody();
  if (m_reorderMode && !all.isEmpty()) {
    buildReorderPanel();
    return;
  }
  // The error and the spinner both require that there is no value. A failed reload therefore
  // leaves loaded categories on the page, and a loaded but empty list ends at the empty state with
  // its add button.
  const AsyncValue<QList<Category>> &state = m_scope.read<MenuCategoriesNotifier>().value();
  if (const auto &error = state.error(); error && !state.hasValue()) {
    showBodyState(
        new EmptyState(QStringLiteral("cloud_off_rounded"), errorMessage(*error, m_translations)));
    return;
  }
  if (!all.isEmpty()) {
    buildSections();
    return;
  }
  if (!state.hasValue()) {
    showBodyState(new ProgressSpinner);
    return;
  }
  showBodyState(new EmptyState(QStringLiteral("restaurant_menu_rounded"),
                               m_translations.text(TextKey(u"menu.empty")),
                               m_translations.text(TextKey(u"menu.empty_body")),
                               m_translations.text(TextKey(u"menu.add_category")),
                               [this] { emit categoryEditorRequested(std::nullopt); }));
}

CatalogSection MenuScreen::sectionOf(const Category &category) {
  CatalogSection section;
  section.id = category.id();
  // The hidden mark is part of the title and so of the section's look. Switching a category
  // between active and hidden thus makes replaceBodiesOnly() give up and the header is made again.
  section.title = category.isActive() ? category.name()
                                      : category.name() + QStringLiteral(" · ") +
                                            m_translations.text(TextKey(u"menu.hidden"));
  section.icon = category.icon();
  section.imageUrl = category.imageUrl();
  // Holds the id and not the category, because openCategoryEditor() looks the record up again at
  // the tap.
  section.onEdit = [this, id = category.id()] { emit categoryEditorRequested(id); };
  section.editTooltip = m_translations.text(TextKey(u"menu.edit_category"));
  return section;
}

MenuScreen::BuiltSection MenuScreen::builtSectionOf(const CatalogSection &section,
                                                    QList<Product> rows) const {
  BuiltSection built;
  built.id = section.id;
  built.rows = std::move(rows);
  // names[i] belongs to rows[i]; applySearch() reads both by one index, so neither may be sorted
  // or filtered alone. The header and body stay null here and are set by the caller.
  for (const Product &product : built.rows) built.names << product.name().toLower();
  built.chip =
      SectionEntry{std::nullopt, section.id, catalogChipLabel(section.icon, section.title)};
  built.look = {section.title, section.icon, section.imageUrl, section.editTooltip};
  return built;
}

// Sorts the products out in one pass and keeps the list's order within each category. A category
// without products has no entry, and value() then gives an empty list.
QHash<QString, QList<Product>> MenuScreen::productsByCategory() const {
  QHash<QString, QList<Product>> byCategory;
  for (const Product &product : products().value_or(QList<Product>()))
    byCategory[product.categoryId()] << product;
  return byCategory;
}

void MenuScreen::buildSections() {
  const QHash<QString, QList<Product>> byCategory = productsByCategory();
  QList<CatalogSection> sections;
  for (const Category &category : categories()) {
    CatalogSection section = sectionOf(category);
    BuiltSection built = builtSectionOf(section, byCategory.value(category.id()));
    // The body may be built much later, when its section nears the view, so the function holds
    // copies of the category and rows instead of references into this loop.
    section.body = [this, category, rows = built.rows] { return categoryBody(category, rows); };
    section.lazyHeight = estimatedBodyHeight(built.rows);
    sections << section;
    m_sections << built;
  }
  const QList<QWidget *> parts = buildCatalogSections(
      [this](const QString &id) { return sectionKeyFor(m_sectionKeys, id); }, sections,
      [this](const QString &id) { m_currentCategoryId = id; }, &m_images);
  // The parts are the chip bar followed by a header and a body for each section: section 0 has
  // parts 1 and 2, section 1 has parts 3 and 4. The unchecked cast of the body below relies on
  // this order.
  m_sectionBar = qobject_cast<StickySectionBar *>(parts.front());
  for (qsizetype i = 0; i < m_sections.size(); ++i) {
    m_sections[i].header = parts[1 + 2 * i];
    m_sections[i].body = static_cast<CatalogSectionBody *>(parts[2 + 2 * i]);
  }
  for (QWidget *part : parts) {
    m_bodyLayout->addWidget(part);
    m_bodyWidgets << part;
  }
  // Needed without a search too, as this is where the chips and m_sectionIds are filled.
  applySearch();
}

bool MenuScreen::replaceBodiesOnly(const QList<Category> &all) {
  // No section bar means that a state or the reorder panel is up, so there are no sections to
  // keep.
  if (!m_sectionBar || m_sections.size() != all.size()) return false;
  // The new sections are gathered apart first, so a mismatch at the last category still returns
  // with the page untouched. Comparing place by place also makes a changed category order count as
  // a mismatch.
  QList<BuiltSection> next;
  const QHash<QString, QList<Product>> byCategory = productsByCategory();
  for (qsizetype i = 0; i < all.size(); ++i) {
    BuiltSection built = builtSectionOf(sectionOf(all[i]), byCategory.value(all[i].id()));
    const BuiltSection &shown = m_sections[i];
    if (built.id != shown.id || built.look != shown.look || !shown.header || !shown.body)
      return false;
    built.header = shown.header;
    next << built;
  }
  // The same categories: the headers and the chip bar stay, each body is made again.
  for (qsizetype i = 0; i < next.size(); ++i) {
    BuiltSection &built = next[i];
    CatalogSectionBody *old = m_sections[i].body;
    // The new body adds its tiles only once it is built. Until then tileFor() must not find the
    // old ones, which stay alive until the event loop deletes them.
    for (const Product &product : m_sections[i].rows) m_tiles.remove(product.id());
    auto *body = new CatalogSectionBody(
        [this, category = all[i], rows = built.rows] { return categoryBody(category, rows); },
        estimatedBodyHeight(built.rows));
    // replaceWidget() hands back the old layout item, which the caller owns, while the old widget
    // itself is left alone and is hidden and deleted below.
    delete m_bodyLayout->replaceWidget(old, body);
    // Keeps the new body known to clearBody(), which would otherwise leave it on the page.
    m_bodyWidgets.replace(m_bodyWidgets.indexOf(old), body);
    old->hide();
    old->deleteLater();
    built.body = body;
  }
  m_sections = next;
  // The fresh bodies know nothing of the search, so it is applied again to their heights and
  // visibility.
  applySearch();
  return true;
}

void MenuScreen::applySearch() {
  const QString q = query();
  // Each show or hide would lay the page out again at once: the layouts wait for the batch.
  QList<QPointer<QLayout>> paused{m_bodyLayout};
  // The tiles of one section share a column layout, so the first tile found gives it and the inner
  // loop stops. Sections not built yet have no tiles and nothing to pause.
  for (const BuiltSection &section : std::as_const(m_sections))
    if (section.body && section.body->isBuilt())
      for (const Product &product : section.rows)
        if (MenuProductTile *tile = m_tiles.value(product.id());
            tile && tile->parentWidget() && tile->parentWidget()->layout()) {
          paused << tile->parentWidget()->layout();
          break;
        }
  for (QLayout *layout : paused) layout->setEnabled(false);
  QList<SectionEntry> chips;
  m_sectionIds.clear();
  for (const BuiltSection &section : std::as_const(m_sections)) {
    QList<Product> matching;
    for (qsizetype i = 0; i < section.rows.size(); ++i) {
      // Only the name is compared, not the description. An empty search matches each row.
      const bool match = q.isEmpty() || section.names[i].contains(q);
      if (match) matching << section.rows[i];
      showUnlessFiltered(m_tiles.value(section.rows[i].id()), match);
    }
    // Without a search an empty category stays on the page with its note; during a search it has
    // no match and goes.
    const bool shown = q.isEmpty() || !matching.isEmpty();
    showUnlessFiltered(section.header, shown);
    if (section.body) {
      // A body not built yet stands in with a height, which shrinks to the matching rows: with 2
      // matches out of 10 it takes the room of 2. Sections below it then move up to where they
      // will really be.
      if (shown && !section.body->isBuilt())
        section.body->setLazyHeight(estimatedBodyHeight(matching));
      showUnlessFiltered(section.body, shown);
    }
    if (!shown) continue;
    chips << section.chip;
    // Lists just the shown sections, in step with the chips and in the page's order.
    m_sectionIds << section.id;
  }
  for (QLayout *layout : paused)
    if (layout) {
      // Enabling a layout does not lay it out again by itself; update() asks for that, once for
      // the whole batch.
      layout->setEnabled(true);
      layout->update();
    }
  if (m_sectionBar) {
    m_sectionBar->bar()->setSections(chips);
    showUnlessFiltered(m_sectionBar, !chips.isEmpty());
    // The bar lives over the page and not inside its sticky part, so hiding one does not hide the
    // other.
    showUnlessFiltered(m_sectionBar->bar(), !chips.isEmpty());
  }
  if (chips.isEmpty() && !m_noMatch) {
    showBodyState(new EmptyState(QStringLiteral("search_off_rounded"),
                                 m_translations.text(TextKey(u"menu.search_empty"))));
    // showBodyState() has just appended the box, so it is the last entry. Remembering it keeps
    // further keystrokes without a match from adding a second one.
    m_noMatch = m_bodyWidgets.back();
  } else if (!chips.isEmpty() && m_noMatch) {
    // Taken out here because it goes alone, while the sections around it stay.
    m_bodyWidgets.removeAll(m_noMatch);
    m_noMatch->hide();
    m_noMatch->deleteLater();
    m_noMatch = nullptr;
    m_bodyState = nullptr;
  }
}

// Has to follow applySearch(), whose layout requests are still waiting in the event queue. Sending
// them now lets buildIfNear() judge by the new places instead of those of the previous search.
void MenuScreen::buildSectionsNearView() {
  // The page laid out now, at the search's heights: what matches in view shows with the key.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  for (const BuiltSection &section : std::as_const(m_sections))
    if (section.body && !filteredOut(section.body)) section.body->buildIfNear();
}

// A category body's height before it is built: the rows at their usual height.
int MenuScreen::estimatedBodyHeight(const QList<Product> &rows) const {
  if (rows.isEmpty()) return 0;  // small: built at once
  const QFontMetrics name(theme().font(TextRole::titleMedium));
  const QFontMetrics small(theme().font(TextRole::bodySmall));
  int height = 32;  // the station chip
  // A description counts as two small lines. With a name height of 20 and a line spacing of 16, a
  // described row takes max(48, 52) + 24 + 8 = 84 and a plain one 48 + 24 + 8 = 80, so the two
  // with the chip make 196.
  for (const Product &product : rows) {
    int tile =
        std::max(48, name.height() +
                         (product.description().trimmed().isEmpty() ? 0 : 2 * small.lineSpacing()));
    height += tile + 24 + kMenuRowGap;
  }
  return height;
}

QWidget *MenuScreen::categoryBody(const Category &category, const QList<Product> &rows) {
  auto *body = new QWidget;
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(kMenuRowGap);
  // Null until the administration record has loaded, and the body is then made without a chip. The
  // record's arrival triggers rebuild(), which makes the bodies again with it.
  const MenuAdminData *admin = m_scope.read<MenuAdminNotifier>().value().valueOrNull();
  if (const MenuCategory *record = admin ? admin->categoriesById.find(category.id()) : nullptr) {
    auto *chip =
        new PillBadge(stationText(m_translations, record->station), &GlassPalette::textSecondary);
    chip->setIcon(stationIcon(record->station));
    chip->setObjectName(QStringLiteral("station-chip"));
    column->addWidget(chip, 0, Qt::AlignLeading);
    // The column already puts its row gap under the chip, so just the difference is added: 8 - 8 =
    // 0 with these constants.
    column->addSpacing(kMenuChipBelow - kMenuRowGap);
  }
  if (rows.isEmpty()) {
    auto *none = new QLabel(m_translations.text(TextKey(u"menu.no_products")));
    none->setFont(theme().font(TextRole::bodyMedium));
    QPalette palette = none->palette();
    palette.setColor(QPalette::WindowText, glass().textSecondary);
    none->setPalette(palette);
    column->addWidget(none);
    return body;
  }
  const bool branchActions = m_branchId.has_value();
  const QString q = query();
  for (const Product &product : rows) {
    auto *tile = new MenuProductTile(product, branchActions, m_translations, &m_images);
    // A body can be built in the middle of a search, after applySearch() has run, so its tiles are
    // filtered here. The explicit hide() is what filteredOut() recognises later.
    if (!q.isEmpty() && !product.name().toLower().contains(q)) tile->hide();
    connect(tile, &Pressable::tapped, this, [this, id = product.id(), cat = category.id()] {
      emit productEditorRequested(id, cat);
    });
    if (branchActions) {
      connect(tile, &MenuProductTile::availabilityRequested, this, [this, product](bool on) {
        // The branch is read at the tap rather than held from when the tile was made, and without
        // one the tap does nothing.
        if (m_branchId) toggleBranchAvailability(this, *m_branchId, product, on);
      });
      connect(tile, &MenuProductTile::branchPriceRequested, this, [this, product] {
        if (m_branchId) showBranchPriceDialog(this, *m_branchId, product);
      });
    }
    // Makes the tile known to the search. The hash holds it by QPointer, so an entry turns null
    // when the body is deleted with its tiles.
    m_tiles.insert(product.id(), tile);
    column->addWidget(tile);
  }
  return body;
}

void MenuScreen::buildReorderPanel() {
  const std::optional<QString> target = reorderTarget();
  const QList<ReorderItem> rows = reorderRows();
  auto *panel = new CategoryReorderPanel(categories(), target, rows, m_translations, &m_images);
  connect(panel, &CategoryReorderPanel::dragEnded, this, [this] {
    // Runs the rebuild that rebuild() put off while the row was held.
    if (m_rebuildAfterDrag) rebuild();
  });
  connect(panel, &CategoryReorderPanel::targetSelected, this,
          [this](const std::optional<QString> &id) { selectReorderTarget(id); });
  // The indices f and t count the rows this panel was made with. The handler therefore keeps its
  // own copy of the rows and target instead of asking again, when the lists may have changed.
  connect(panel, &CategoryReorderPanel::reorderRequested, this,
          [this, panel, target, rows](int f, int t) {
            // The window's own focus: it stays with the handle while the window is inactive.
            const QWidget *focused = panel->window()->focusWidget();
            if (focused && panel->isAncestorOf(focused) && f >= 0 && f < rows.size())
              m_reorderFocus = rows[f].id;
            reorderMenuFromDrag(this, target, rows, f, t);
          });
  m_reorderPanel = panel;
  m_bodyLayout->addWidget(panel);
  m_bodyWidgets << panel;
  // The row is found by id because its index has changed with the move. If it is gone, no handle
  // takes the focus.
  if (m_reorderFocus)
    for (ReorderRow *row : panel->rows())
      if (row->item().id == *m_reorderFocus) row->handle()->setFocus(Qt::OtherFocusReason);
  // Kept while a move is saved and reloaded; otherwise handed over once.
  if (!m_savedOrder) m_reorderFocus.reset();
}

QWidget *MenuScreen::sectionHeader(const QString &categoryId) const {
  const SectionKey key = m_sectionKeys.value(categoryId);
  return key ? key->header.data() : nullptr;
}

// The rows the search shows.
MenuProductTile *MenuScreen::tileFor(const QString &productId) const {
  // Null for a product whose section is not built yet as well as for one hidden by the search.
  MenuProductTile *tile = m_tiles.value(productId).data();
  return tile && !filteredOut(tile) ? tile : nullptr;
}

// Products of sections not built yet are left out, so the list can be shorter than what the search
// matches.
QList<MenuProductTile *> MenuScreen::tiles() const {
  QList<MenuProductTile *> out;
  for (const BuiltSection &section : m_sections)  // in the page's order, not the build's
    for (const Product &product : section.rows)
      if (MenuProductTile *tile = tileFor(product.id())) out << tile;
  return out;
}

QCoro::Task<> MenuScreen::refreshFromPull() {
  if (m_reorderMode) co_return;  // the panel's rows are not pulled away under a drag
  CatalogReload reload = refreshCatalog(m_scope);
  // The pull ends when the categories are in. A product list that changes reaches the page through
  // its own notifier.
  co_await refreshWithToast(this, m_translations, std::move(reload.categories));
}

QCoro::Task<> MenuScreen::reorderMenuFromDrag(QPointer<MenuScreen> self,
                                              std::optional<QString> categoryId,
                                              QList<ReorderItem> rows, int from, int to) {
  if (!self || from == to) co_return;
  // Moving row 0 of A, B, C to place 2 gives B, C, A. The whole order is sent, not just the move.
  const QStringList ids = movedIds(rows, from, to);
  // Set before sending, so the panel shows the new order at once and notifier changes during the
  // wait do not put the rows back. The rebuild replaces the panel whose signal led here, which
  // deleteLater() keeps alive until the handler is done.
  self->m_savedOrder = ids;
  self->rebuild();
  StateScope &scope = self->m_scope;
  const Translations &tr = self->m_translations;
  MenuAdminRepository &repository = scope.read<MenuAdminRepository>();
  // Awaited in plain statements: GCC 12 destroys a co_await result in a conditional twice.
  std::optional<AppError> failure;
  if (categoryId) {
    Result<std::monostate> sent = co_await repository.reorderProducts(*categoryId, ids);
    if (const AppError *error = sent.error()) failure = *error;
  } else {
    Result<std::monostate> sent = co_await repository.reorderCategories(ids);
    if (const AppError *error = sent.error()) failure = *error;
  }
  if (!self) co_return;
  // Reloads after a failure too, so that the rows return to the order the server holds.
  CatalogReload reload = refreshCatalog(scope);
  if (categoryId)
    co_await std::move(reload.products);
  else
    co_await std::move(reload.categories);
  if (!self) co_return;
  // Held until the reload has been awaited: dropped earlier, it would let the rows jump back to
  // the old order for a moment.
  self->m_savedOrder.reset();
  self->rebuild();
  // A new drag can make rebuild() wait, and the id would then stay behind and draw the focus to
  // the old row later.
  self->m_reorderFocus.reset();
  // Told last, when the held order has been dropped.
  if (failure)
    showToast(self, isInvalidOrder(*failure) ? reorderConflictText(tr) : errorMessage(*failure, tr),
              true);
}

QCoro::Task<> MenuScreen::toggleBranchAvailability(QPointer<MenuScreen> self, QString branchId,
                                                   Product product, bool available) {
  if (!self) co_return;
  StateScope &scope = self->m_scope;
  const Translations &tr = self->m_translations;
  // The branch is the one of the tap, so its list is the one invalidated below even if another has
  // been chosen during the wait. No rebuild is needed here, as a reloaded list comes in through
  // the connection made in followBranch().
  const Result<Product> result = co_await scope.read<MenuAdminRepository>().setBranchAvailability(
      branchId, product.id(), available);
  if (!self) co_return;
  // The switch shows the list's value until the reloaded list arrives.
  if (result.isSuccess())
    scope.read<BranchProductsFamily>().invalidate(branchId);
  else
    showToast(self, errorMessage(*result.error(), tr), true);
}
