/*
 * Shows the menu for one table and lets the user fill, send or abandon its cart. The body is
 * cleared and built anew when the products, the categories, the search text or the table's missing
 * state change, while a cart change only updates existing tiles and the bar through syncCart. Taps
 * on tiles change the cart notifier, and the screen follows its changed signal. The side panel
 * sends at once, whereas the bar of compact windows leads through a review sheet. The coroutines
 * hold the screen by QPointer and check it after a wait before they touch it.
 */
#include "features/order/order_screen.h"

#include "core/api/error_message.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/state/state_scope.h"
#include "design/adaptive_sheet.h"
#include "design/confirm_action.h"
#include "design/empty_state.h"
#include "design/glass_back_button.h"
#include "design/glass_button.h"
#include "design/layout_now.h"
#include "design/loading_view.h"
#include "design/modal_surface.h"
#include "design/money_text.h"
#include "design/page_body.h"
#include "design/page_scaffold.h"
#include "design/reading_tab_order.h"
#include "design/search_field.h"
#include "design/section_bar.h"
#include "design/toast.h"
#include "features/bill/bill_family.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/common/product_image_cache.h"
#include "features/floor/tables_family.h"
#include "features/menu/branch_products_family.h"
#include "features/menu/catalog_sections.h"
#include "features/menu/order_categories_notifier.h"
#include "features/order/cart_bar.h"
#include "features/order/cart_family.h"
#include "features/order/cart_lines_list.h"
#include "features/order/cart_panel.h"
#include "features/order/cart_review_sheet.h"
#include "features/order/product_grid.h"
#include "features/order/product_tile.h"
#include "shell/pushed_page_frame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSet>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kMediumPanel = 320;
constexpr int kExpandedPanel = 380;
constexpr int kPanelTop = 16;
constexpr int kPanelSide = 12;
constexpr int kBarSide = 12;
constexpr int kBarBottom = 12;
constexpr int kSearchTop = 16;
constexpr int kSectionsTop = 8;
constexpr int kBarRoom = 24;
constexpr int kStateMinHeight = 320;

// The branch given by the route wins over the selected one; with neither, the result is an empty
// string.
QString resolvedBranch(StateScope &scope, const OrderRouteArgs &args) {
  if (args.branchId) return *args.branchId;
  return scope.read<SelectedBranchNotifier>().value().value_or(QString());
}

// Texts with arguments are made outside the coroutines: GCC 12 cannot keep the string literal
// arrays of QStringLiteral in a coroutine frame.
QString leaveBody(const Translations &tr, qint64 count) {
  return tr.text(TextKey(u"order.leave_body"), {{QStringLiteral("n"), QString::number(count)}});
}

QString reviewTitle(const Translations &tr, const QString &table) {
  return tr.text(TextKey(u"order.review_title"), {{QStringLiteral("table"), table}});
}

QWidget *centred(QWidget *child) {
  QWidget *box = centredInBody(child);
  box->setMinimumHeight(kStateMinHeight);
  return box;
}

QWidget *inset(QWidget *child, int top, int bottom) {
  auto *box = new QWidget;
  auto *layout = new QVBoxLayout(box);
  layout->setContentsMargins(0, top, 0, bottom);
  layout->addWidget(child);
  return box;
}
}  // namespace

OrderScreen::OrderScreen(StateScope &scope, OrderRouteArgs args, QWidget *parent)
    : KitWidget(parent),
      m_scope(scope),
      m_translations(scope.read<Translations>()),
      m_tableId(args.tableId),
      m_tableName(args.tableName.value_or(QString())),
      m_branchId(resolvedBranch(scope, args)),
      m_cart(scope.read<CartFamily>().of(args.tableId)),
      m_bill(scope.read<BillFamily>().of(args.tableId)),
      m_images(scope.read<ProductImageCache>()) {
  followReadingOrder(this);
  // Lets the screen itself take the keyboard focus. The shortcuts below work only while the screen
  // or one of its children has it.
  setFocusPolicy(Qt::StrongFocus);
  m_tables = scope.read<TablesFamily>().tables(m_branchId);
  m_products = scope.read<BranchProductsFamily>().products(m_branchId);
  m_leaveFlag = scope.read<RemoteConfigNotifier>().featureFlagNotifier(Feature::orderLeaveConfirm);

  // One backdrop under the page and the cart panel, and the offline strip above both.
  QVBoxLayout *column = framePushedPage(this, scope);
  m_row = new QHBoxLayout;
  m_row->setContentsMargins(0, 0, 0, 0);
  m_row->setSpacing(0);
  column->addLayout(m_row, 1);

  auto *back = new GlassBackButton(m_translations.text(TextKey(u"common.back")));
  connect(back, &Pressable::tapped, this, [this] { goBack(); });
  m_viewBill =
      new GlassButton(m_translations.text(TextKey(u"order.view_bill")), GlassButtonVariant::glass);
  m_viewBill->setIcon(QStringLiteral("receipt_long_rounded"));
  connect(m_viewBill, &Pressable::tapped, this, [this] { openBillFromOrder(); });
  m_search = new SearchField(m_translations.text(TextKey(u"order.search")),
                             m_translations.text(TextKey(u"common.clear")));
  connect(m_search, &GlassTextField::changed, this, [this](const QString &text) {
    m_searchText = text;
    rebuildBody();
  });

  auto *body = new QWidget;
  m_bodyLayout = new QVBoxLayout(body);
  m_bodyLayout->setContentsMargins(0, 0, 0, 0);
  m_bodyLayout->setSpacing(0);

  PageScaffoldFields fields;
  fields.title = m_tableName;
  fields.subtitle = QString();
  fields.leading = back;
  fields.actions << m_viewBill;
  fields.headerBottom = m_search;
  fields.slivers << body;
  fields.limitWidth = false;
  m_page = new PageScaffold(std::move(fields));
  m_row->addWidget(m_page, 1);

  m_panelBox = new QWidget;
  auto *panelLayout = new QVBoxLayout(m_panelBox);
  panelLayout->setContentsMargins(0, kPanelTop, kPanelSide, kPanelSide);
  m_panel = new CartPanel(m_cart, m_translations);
  connect(m_panel, &CartPanel::sendRequested, this, [this] { sendOrder(this); });
  panelLayout->addWidget(m_panel);
  m_row->addWidget(m_panelBox);

  // The bar is a child of the screen and in no layout, so it floats over the page and placeBar
  // must position it by hand.
  m_bar = new CartBar(m_translations, this);
  connect(m_bar, &CartBar::openRequested, this, [this] { reviewAndSendOrder(this); });
  connect(m_bar, &CartBar::sendRequested, this, [this] { reviewAndSendOrder(this); });
  // Stays hidden until syncCart finds a compact window and a cart with items.
  m_bar->hide();

  // Keyboard: send, search, and the router's Esc for back.
  for (const QKeySequence &keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter),
        QKeySequence(Qt::META | Qt::Key_Return), QKeySequence(Qt::META | Qt::Key_Enter)}) {
    // Qt tells the main Return key from the keypad's Enter, so each modifier needs a shortcut for
    // both.
    auto *send = new QShortcut(keys, this);
    send->setContext(Qt::WidgetWithChildrenShortcut);
    connect(send, &QShortcut::activated, this, [this] {
      // The shortcut bypasses the button and its disabled state. Without this check an empty cart
      // would come back from send without an error, and the toast would say the order was sent.
      const CartState &state = m_cart.value();
      if (!state.lines().isEmpty() && !state.sending()) sendOrder(this);
    });
  }
  for (const QKeySequence &keys :
       {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::META | Qt::Key_F)}) {
    auto *find = new QShortcut(keys, this);
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] { m_search->input()->setFocus(); });
  }

  connect(&m_cart, &NotifierBase::changed, this, [this] { syncCart(); });
  connect(&m_bill, &NotifierBase::changed, this, [this] { syncHeader(); });
  // Every send reloads the tables; the menu is rebuilt only when this table comes or goes.
  connect(m_tables.get(), &NotifierBase::changed, this, [this] {
    if (tableMissing() != m_shownMissing) rebuildBody();
  });
  connect(m_products.get(), &NotifierBase::changed, this, [this] { rebuildBody(); });
  connect(&scope.read<OrderCategoriesNotifier>(), &NotifierBase::changed, this,
          [this] { rebuildBody(); });

  applyWindowClass();
  syncHeader();
  rebuildBody();
  // Needed although applyWindowClass may have called it already: that call is skipped when the
  // window class has not changed, and it came before rebuildBody could make tiles.
  syncCart();
}

OrderScreen::~OrderScreen() = default;

bool OrderScreen::leaveNeedsConfirm() const {
  const CartState &state = m_cart.value();
  // A cart whose send is under way does not hold the user back, nor does an empty one or a
  // switched-off flag.
  return m_leaveFlag->value() && state.count() > 0 && !state.sending();
}

bool OrderScreen::tableMissing() const {
  const QList<TableInfo> *tables = m_tables->value().valueOrNull();
  // While the tables are loading or failed to load, the table is not reported missing, so the menu
  // is not replaced by a false message. Once they are there, an inactive table counts as missing
  // just like an absent one.
  if (!tables) return false;
  return std::none_of(tables->begin(), tables->end(), [this](const TableInfo &table) {
    return table.id() == m_tableId && table.isActive();
  });
}

// Refuses the leave at once and lets the question run on by itself. A yes empties the cart, so the
// goBack that follows finds leaveNeedsConfirm false.
bool OrderScreen::mayLeave() {
  if (!leaveNeedsConfirm()) return true;
  confirmLeaveOrder(this);
  return false;
}

void OrderScreen::goBack() {
  if (Navigator *navigator = Navigator::of(this)) navigator->pop();
}

QCoro::Task<> OrderScreen::confirmLeaveOrder(QPointer<OrderScreen> self) {
  // m_confirming stays set while the question is open, so repeated attempts to leave do not stack
  // a second sheet on the first.
  if (!self || self->m_confirming) co_return;
  self->m_confirming = true;
  const Translations &tr = self->m_translations;
  const QString label = tr.text(TextKey(u"order.leave"));
  const QString title = tr.text(TextKey(u"order.leave_title"));
  const QString body = leaveBody(tr, self->m_cart.value().count());
  const bool yes = co_await confirmAction(self, label, title, body);
  // The screen may have gone while the question was open, so the flag below may be reset only
  // after this check.
  if (!self) co_return;
  self->m_confirming = false;
  if (!yes) co_return;
  self->m_cart.clear();
  // Pop after this frame, once the question's sheet has gone.
  QTimer::singleShot(0, self.data(), [self] {
    if (self) self->goBack();
  });
}

// Takes the pointer by value, because a coroutine keeps a copy of its parameters across the wait,
// and a raw this would not show that the screen has been destroyed.
QCoro::Task<> OrderScreen::sendOrder(QPointer<OrderScreen> self) {
  if (!self) co_return;
  CartNotifier &cart = self->m_cart;
  const Translations &tr = self->m_translations;
  const std::optional<AppError> error = co_await cart.send(self->m_branchId);
  if (!self) co_return;
  if (!error)
    showToast(self, tr.text(TextKey(u"order.sent")));
  else if (error->is<NetworkError>())
    showToast(self, tr.text(TextKey(u"order.retry_offline")), true);
  else
    showToast(self, errorMessage(*error, tr), true);
}

// Waits for the sheet's answer and sends only on true, which the sheet's button passes to close. A
// sheet closed without that answer leaves the cart as it is.
QCoro::Task<> OrderScreen::reviewAndSendOrder(QPointer<OrderScreen> self) {
  if (!self) co_return;
  CartNotifier &cart = self->m_cart;
  const Translations &tr = self->m_translations;
  const QString title = reviewTitle(tr, self->m_tableName);
  const std::optional<QVariant> answer =
      co_await showAdaptiveSheet(self, title, [&cart, &tr](ModalSurface &surface) {
        auto *sheet = new CartReviewSheet(cart, tr);
        QObject::connect(sheet, &CartReviewSheet::sendRequested, &surface,
                         [&surface] { surface.close(QVariant(true)); });
        return sheet;
      });
  if (!self || !answer || !answer->toBool()) co_return;
  co_await sendOrder(self);
}

void OrderScreen::openLineNote(const Product &product) {
  // A note lives on a cart line, and setNote ignores a product that has none, so one item is added
  // first. A product already in the cart keeps its quantity.
  if (m_cart.value().quantityOf(product.id()) == 0) m_cart.add(product);
  const QString productId = product.id();
  openAdaptiveSheet(this, product.name(), [this, productId](ModalSurface &) {
    return new CartLinesList(m_cart, m_translations, productId);
  });
}

void OrderScreen::openBillFromOrder() {
  if (Navigator *navigator = Navigator::of(this))
    navigator->push(AppRoute::BillRoute, BillRouteArgs{m_tableId, m_tableName});
}

void OrderScreen::syncHeader() {
  // Without a held bill the table reads as free and the button to the bill is hidden, as there is
  // nothing to open.
  const std::optional<Bill> bill = m_bill.heldBill();
  m_page->setSubtitle(
      bill ? m_translations.text(TextKey(u"order.bill_open"),
                                 {{QStringLiteral("total"), formatMoney(this, bill->total())}})
           : m_translations.text(TextKey(u"order.table_free")));
  m_viewBill->setVisible(bill.has_value());
}

void OrderScreen::kitChanged() {
  // Made before it is in its window: the bill's total is written the way the window writes money.
  syncHeader();
  KitWidget::kitChanged();
}

void OrderScreen::syncCart() {
  const CartState &state = m_cart.value();
  // m_tiles holds only the tiles made so far; those made later read the quantity from the cart
  // when they are built. An entry may have lost its widget, hence the null check.
  for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
    if (it.value()) it.value()->setQuantity(state.quantityOf(it.key()));
  const bool compact = m_windowClass == WindowClass::compact;
  m_bar->setCart(state.count(), state.total(), !state.sending());
  m_bar->setVisible(compact && state.count() > 0);
  m_page->content()->setContentsMargins(0, 0, 0, compact && state.count() > 0 ? kBarRoom : 0);
  // Must follow setVisible, because placeBar does nothing while the bar is hidden.
  placeBar();
}

QString OrderScreen::query() const {
  return m_searchText.trimmed().toLower();
}

// Returns an empty list both when the products are not loaded and when none match; loaded tells
// the two apart. The match ignores case and outer spaces, so " COL" finds "Cola".
QList<Product> OrderScreen::visibleProducts(bool *loaded) const {
  const QList<Product> *products = m_products->value().valueOrNull();
  if (loaded) *loaded = products != nullptr;
  QList<Product> visible;
  if (!products) return visible;
  const QString q = query();
  for (const Product &product : *products) {
    // Inactive products are left out, but one that merely cannot be ordered stays in the list and
    // its tile is marked as sold out.
    if (!product.isActive()) continue;
    if (!q.isEmpty() && !product.name().toLower().contains(q)) continue;
    visible << product;
  }
  return visible;
}

void OrderScreen::clearBody() {
  // Taken out of the page before they go (the pinned chip bar with its part): a child deleted
  // later repaints where it was, and that would paint the new body a second time.
  for (const QPointer<QWidget> &widget : m_bodyWidgets)
    if (widget) {
      widget->hide();
      widget->setParent(nullptr);
      widget->deleteLater();
    }
  // The lookups below refer to widgets that are about to be deleted, so they are emptied together
  // with the body. m_sectionKeys is not touched here and outlives a rebuild.
  m_bodyWidgets.clear();
  m_tiles.clear();
  m_tileSlots.clear();
  m_tileOrder.clear();
  m_sectionIds.clear();
  m_bodyState = nullptr;
  m_sectionBar = nullptr;
}

void OrderScreen::showBodyState(QWidget *state) {
  QWidget *box = centred(state);
  // m_bodyState points at the state itself, while the box around it goes into m_bodyWidgets, so
  // that clearBody removes both at once.
  m_bodyState = state;
  m_bodyLayout->addWidget(box);
  m_bodyWidgets << box;
}

QWidget *OrderScreen::buildProductGrid(const QList<Product> &products, bool insetByPage) {
  // Tiles are made as they come near the view; the cart in force when each is made.
  auto *grid = new ProductGrid(
      int(products.size()),
      [this, products](int index) {
        // The lambda owns a copy of the list, since it runs for tiles made after the caller's list
        // has gone.
        const Product &product = products[index];
        ProductTile::Fields fields;
        fields.name = product.name();
        fields.price = product.priceInForce();
        fields.quantity = m_cart.value().quantityOf(product.id());
        fields.soldOut = !product.canBeOrdered();
        fields.imageUrl = product.imageUrl();
        fields.removeLabel = m_translations.text(TextKey(u"order.remove_one"),
                                                 {{QStringLiteral("name"), product.name()}});
        fields.soldOutLabel = m_translations.text(TextKey(u"menu.sold_out"));
        auto *tile = new ProductTile(fields, &m_images);
        connect(tile, &Pressable::tapped, this, [this, product] { m_cart.add(product); });
        connect(tile, &Pressable::longPressed, this, [this, product] { openLineNote(product); });
        const QString id = product.id();
        // Taking one from a quantity of 1 passes 0 to setQuantity, which removes the line from the
        // cart.
        connect(tile, &ProductTile::removeOne, this,
                [this, id] { m_cart.setQuantity(id, m_cart.value().quantityOf(id) - 1); });
        m_tiles.insert(id, tile);
        return tile;
      },
      insetByPage);
  // Order and slots are recorded for the whole list right away, so tileFor can find the place of a
  // product whose tile has not been made yet.
  for (int i = 0; i < products.size(); ++i) {
    m_tileOrder << products[i].id();
    m_tileSlots.insert(products[i].id(), {grid, i});
  }
  return grid;
}

void OrderScreen::settleBody() {
  // A hidden screen is left as it is; showEvent settles the body once the screen appears.
  if (!isVisible()) return;
  // Shown now rather than on their layout's later turn, so the passes below lay them out.
  for (const QPointer<QWidget> &widget : m_bodyWidgets)
    if (widget && widget->isHidden()) widget->show();
  layOutNow();
  // Many slots share one grid, so the set has each grid asked once: forty products in three
  // sections give three calls.
  QSet<ProductGrid *> grids;
  for (const TileSlot &slot : std::as_const(m_tileSlots))
    if (slot.grid) grids.insert(slot.grid);
  for (ProductGrid *grid : grids) grid->makeNearView();
  // The tiles just made ask for passes of their own. And Qt puts off the repaint of a widget
  // it shows to an event of its own, which may come after the frame: handled now, each shown
  // part joins the one frame instead of painting again after it.
  layOutNow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void OrderScreen::showEvent(QShowEvent *event) {
  KitWidget::showEvent(event);
  // The body built in the constructor could not be settled then, because the screen was not
  // visible.
  settleBody();
}

void OrderScreen::rebuildBody() {
  // Clearing comes first because buildBody appends to the lists of widgets, slots and section ids,
  // and old entries would mix with new ones.
  clearBody();
  buildBody();
  settleBody();
}

// Picks the first case that applies: missing table, products not loaded, nothing to show, search
// results, then category sections. The order matters, as an empty list means "no products" only
// once loading is known to have finished.
void OrderScreen::buildBody() {
  // Remembered so that a later change of the tables rebuilds the body only if this answer differs.
  m_shownMissing = tableMissing();
  if (m_shownMissing) {
    showBodyState(new EmptyState(QStringLiteral("table_bar_rounded"),
                                 m_translations.text(TextKey(u"order.table_missing")),
                                 m_translations.text(TextKey(u"order.table_missing_body"))));
    return;
  }
  bool loaded = false;
  const QList<Product> visible = visibleProducts(&loaded);
  if (!loaded) {
    // An error offers a retry that invalidates this branch's products; without an error they are
    // still loading and a spinner shows.
    if (const auto &error = m_products->value().error()) {
      const QString branchId = m_branchId;
      showBodyState(EmptyState::forError(
          errorMessage(*error, m_translations), m_translations,
          [this, branchId] { m_scope.read<BranchProductsFamily>().invalidate(branchId); }));
    } else {
      showBodyState(new ProgressSpinner);
    }
    return;
  }
  if (visible.isEmpty()) {
    showBodyState(new EmptyState(QStringLiteral("search_off_rounded"),
                                 m_translations.text(TextKey(u"order.no_products"))));
    return;
  }
  if (!query().isEmpty()) {
    // A search gives one grid across the categories, with its own space on top, since neither the
    // gap nor the section bar is built.
    QWidget *grid = inset(buildProductGrid(visible), kSearchTop, 0);
    m_bodyLayout->addWidget(grid);
    m_bodyWidgets << grid;
    return;
  }
  // Category sections in the categories' order; products of unknown categories only by search.
  const QList<Category> *categories = m_scope.read<OrderCategoriesNotifier>().value().valueOrNull();
  // The body stays empty until the categories arrive; their changed signal then rebuilds it.
  if (!categories) return;
  QList<CatalogSection> sections;
  for (const Category &category : *categories) {
    QList<Product> products;
    for (const Product &product : visible)
      if (product.categoryId() == category.id()) products << product;
    // A category without visible products gets no section. With drinks and desserts but only
    // desserts on the menu, one section remains.
    if (products.isEmpty()) continue;
    CatalogSection section;
    section.id = category.id();
    section.title = category.name();
    section.icon = category.icon();
    section.imageUrl = category.imageUrl();
    // Captures the products by value, because the list is local to this turn of the loop.
    section.body = [this, products] { return buildProductGrid(products, false); };
    sections << section;
    m_sectionIds << category.id();
  }
  if (sections.isEmpty()) return;
  auto *gap = new QWidget;
  gap->setFixedHeight(kSectionsTop);
  m_bodyLayout->addWidget(gap);
  // The gap is listed with the body's widgets as well; otherwise each rebuild would leave one more
  // behind.
  m_bodyWidgets << gap;
  const QList<QWidget *> parts =
      buildCatalogSections([this](const QString &id) { return sectionKeyFor(m_sectionKeys, id); },
                           sections, {}, &m_images);
  // The first part is taken to be the section bar; the cast gives null if it is another kind of
  // widget. front() needs a list with at least one part.
  m_sectionBar = qobject_cast<StickySectionBar *>(parts.front());
  for (QWidget *part : parts) {
    m_bodyLayout->addWidget(part);
    m_bodyWidgets << part;
  }
}

StickySectionBar *OrderScreen::sectionBar() const {
  return m_sectionBar;
}

ProductTile *OrderScreen::tileFor(const QString &productId) const {
  // Prefers a tile already made and otherwise asks the grid for the one at the recorded index. An
  // unknown id yields a default slot without a grid, and so null.
  if (ProductTile *tile = m_tiles.value(productId)) return tile;
  const TileSlot slot = m_tileSlots.value(productId);
  return slot.grid ? slot.grid->tileAt(slot.index) : nullptr;
}

QList<ProductTile *> OrderScreen::tiles() const {
  QList<ProductTile *> out;
  for (const QString &id : m_tileOrder)
    if (ProductTile *tile = tileFor(id)) out << tile;
  return out;
}

void OrderScreen::applyWindowClass() {
  const WindowClass now = windowClassOf(this);
  // Resizing within one class stops here, so the panel and the cart are not synced for each pixel
  // of a drag.
  if (m_windowClass == now) return;
  m_windowClass = now;
  m_panelBox->setVisible(now != WindowClass::compact);
  // The box also holds the panel's side margin, so it is wider than the panel: 380 + 12 = 392 when
  // expanded, 320 + 12 = 332 when medium.
  m_panelBox->setFixedWidth((now == WindowClass::expanded ? kExpandedPanel : kMediumPanel) +
                            kPanelSide);
  syncCart();
}

void OrderScreen::placeBar() {
  // Placed also while the screen is not shown yet: it may be shown at this very size.
  if (m_bar->isHidden()) return;
  const int height = m_bar->sizeHint().height();
  // In a screen 400 wide and 600 high, a bar 60 high starts at x 12 and y 600 - 60 - 12 = 528 and
  // is 400 - 24 = 376 wide.
  m_bar->setGeometry(kBarSide, this->height() - height - kBarBottom, width() - 2 * kBarSide,
                     height);
  // Keeps the bar above the page, which would otherwise cover it where the two overlap.
  m_bar->raise();
}

void OrderScreen::resizeEvent(QResizeEvent *event) {
  applyWindowClass();
  // Called here as well because applyWindowClass reaches placeBar only when the class changes, and
  // the bar must follow each new size.
  placeBar();
  KitWidget::resizeEvent(event);
}
