/*
 * Shows the selected branch's tables by area, with a filter and summary figures. Work runs on two
 * levels: rebuildPage() condenses the situation into a Shape and builds a new page only when that
 * differs, while refreshFloor() and refreshSummary() fill the page that stands. Changes of
 * branches, selection, user or language go to the first level; tables, settings, clock and filter
 * go to the second. refreshFloor() in turn keeps its tiles while areas and table ids stay the
 * same.
 */
#include "features/floor/floor_screen.h"

#include "core/api/error_message.h"
#include "core/auth/current_user_notifier.h"
#include "core/config/remote_config_notifier.h"
#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/state/state_scope.h"
#include "design/empty_state.h"
#include "design/glass_icon_button.h"
#include "design/loading_view.h"
#include "design/money_text.h"
#include "design/page_scaffold.h"
#include "design/page_side_insets.h"
#include "design/pill_badge.h"
#include "design/reading_tab_order.h"
#include "design/section_bar.h"
#include "design/section_label.h"
#include "design/segmented_control.h"
#include "design/toast.h"
#include "design/window_class.h"
#include "features/branches/branches_notifier.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/floor/add_table_dialog.h"
#include "features/floor/branch_picker_button.h"
#include "features/floor/clock_notifier.h"
#include "features/floor/floor_figures.h"
#include "features/floor/floor_summary_family.h"
#include "features/floor/floor_summary_strip.h"
#include "features/floor/floor_table_tile.h"
#include "features/floor/table_grid.h"
#include "features/floor/table_status_colours.h"
#include "features/floor/tables_family.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
constexpr int kFilterMaxWidth = 360;
constexpr int kStripGap = 12;
constexpr int kBadgeGap = 8;
constexpr int kColumnTop = 8;
constexpr int kColumnBottom = 16;
constexpr int kStateMinHeight = 360;
constexpr int kAddButtonSize = 48;

std::optional<AppUser> userOf(StateScope &scope) {
  return scope.read<CurrentUserNotifier>().value();
}

// Without a current user the answer is no for every permission.
bool userMay(StateScope &scope, Permission permission) {
  const std::optional<AppUser> user = userOf(scope);
  return user && user->hasPermission(permission);
}

// The minimum height gives the two stretches room to centre the child; through the layout the box
// becomes its parent.
QWidget *centred(QWidget *child) {
  auto *box = new QWidget;
  box->setMinimumHeight(kStateMinHeight);
  auto *layout = new QVBoxLayout(box);
  layout->addStretch(1);
  layout->addWidget(child, 0, Qt::AlignHCenter);
  layout->addStretch(1);
  return box;
}
}  // namespace

// Which page the floor shows; a change builds the page anew.
struct FloorScreen::Shape {
  // All fields take part in the comparison, so a field added here also makes the page rebuild when
  // it changes. Fields that do not apply to a kind keep their defaults, which lets two shapes of
  // that kind compare equal.
  enum class Kind { branchError, branchesLoading, noBranch, floor } kind = Kind::branchesLoading;
  QString branchId;
  QString error;
  bool canManage = false;
  bool canSeeReports = false;
  bool severalBranches = false;
  bool operator==(const Shape &) const = default;
};

FloorScreen::FloorScreen(StateScope &scope, QWidget *parent)
    : KitWidget(parent), m_scope(scope), m_translations(scope.read<Translations>()) {
  followReadingOrder(this);
  m_root = new QVBoxLayout(this);
  m_root->setContentsMargins(0, 0, 0, 0);
  RemoteConfigNotifier &config = scope.read<RemoteConfigNotifier>();
  // No change of this flag is connected; openTable() reads it at the moment of the tap.
  m_openBillFlag = config.featureFlagNotifier(Feature::floorOpenBill);
  m_floorSettings = config.remoteSettingsNotifier(QStringLiteral("floor"));
  connect(m_floorSettings.get(), &NotifierBase::changed, this, [this] { refreshFloor(); });

  // Shared by three notifiers. A change that leaves the Shape equal costs only the comparison in
  // rebuildPage().
  auto rebuild = [this] { rebuildPage(); };
  connect(&scope.read<BranchesNotifier>(), &NotifierBase::changed, this, rebuild);
  connect(&scope.read<SelectedBranchNotifier>(), &NotifierBase::changed, this, rebuild);
  connect(&scope.read<CurrentUserNotifier>(), &NotifierBase::changed, this, rebuild);
  // Open times and the attention count move with the clock even when no table changes.
  connect(&scope.read<ClockNotifier>(), &NotifierBase::changed, this, [this] { refreshFloor(); });
  connect(&m_translations, &Translations::changed, this, [this] {
    // The Shape does not record the language, so it would compare equal after a change; dropping
    // it forces the rebuild that translates the page anew.
    m_shape.reset();
    rebuildPage();
  });

  auto *refresh = new QShortcut(QKeySequence::Refresh, this);
  // The key works only while the focus is on this screen or inside it.
  refresh->setContext(Qt::WidgetWithChildrenShortcut);
  connect(refresh, &QShortcut::activated, this, [this] { refreshTables(); });

  rebuildPage();
}

// Defined here, where Shape is complete, because a std::unique_ptr cannot delete an incomplete
// type.
FloorScreen::~FloorScreen() = default;

void FloorScreen::rebuildPage() {
  BranchesNotifier &branches = m_scope.read<BranchesNotifier>();
  const std::optional<QString> &selected = m_scope.read<SelectedBranchNotifier>().value();
  Shape shape;
  // An error wins even over a selected branch. Loading counts only while nothing is selected, so
  // reloading the branches does not replace a floor already on show.
  if (branches.value().hasError()) {
    shape.kind = Shape::Kind::branchError;
    shape.error = errorMessage(*branches.value().error(), m_translations);
  } else if (!selected) {
    shape.kind =
        branches.value().isLoading() ? Shape::Kind::branchesLoading : Shape::Kind::noBranch;
  } else {
    shape.kind = Shape::Kind::floor;
    shape.branchId = *selected;
    shape.canManage = userMay(m_scope, Permission::tablesManage);
    shape.canSeeReports = userMay(m_scope, Permission::reports);
    // The same limit of two at which BranchPickerButton shows itself.
    shape.severalBranches = branches.branches().size() >= 2;
  }
  if (m_shape && *m_shape == shape) return;
  m_shape = std::make_unique<Shape>(shape);

  // Deletion waits for the event loop, since the rebuild may have been started by a widget of this
  // very page, such as the retry button. The pointers are cleared now so that nothing reaches the
  // old widgets in the meantime.
  if (m_page) m_page->deleteLater();
  m_page = nullptr;
  m_bodyLayout = nullptr;
  m_bodyState = nullptr;
  m_strip = nullptr;
  m_areaBar = nullptr;
  m_attention = nullptr;
  m_addButton = nullptr;
  m_branchPicker = nullptr;
  // Only the records are emptied here; the widgets themselves go with the page that owns them.
  m_bodyWidgets.clear();
  m_grids.clear();
  m_tiles.clear();
  m_tileOrder.clear();
  m_layoutSignature.clear();
  // Without this, the tables of the former branch could go on refreshing the page of the next one.
  disconnect(m_tablesConnection);
  disconnect(m_summaryConnection);

  const QString title = m_translations.text(TextKey(u"floor.title"));
  PageScaffoldFields fields;
  fields.title = title;
  fields.limitWidth = false;
  switch (shape.kind) {
    case Shape::Kind::branchError: {
      // With branch and tables released, refreshTables(), refreshFloor() and openAddTable() do
      // nothing while no floor is shown.
      m_branchId.reset();
      m_tables.reset();
      m_summary.reset();
      auto *state = new EmptyState(QStringLiteral("cloud_off_rounded"), shape.error, std::nullopt,
                                   m_translations.text(TextKey(u"common.retry")),
                                   [this] { m_scope.read<BranchesNotifier>().invalidate(); });
      fields.body = state;
      m_bodyState = state;
      break;
    }
    case Shape::Kind::branchesLoading:
    case Shape::Kind::noBranch: {
      m_branchId.reset();
      m_tables.reset();
      m_summary.reset();
      QWidget *state;
      if (shape.kind == Shape::Kind::branchesLoading) {
        auto *box = new QWidget;
        auto *layout = new QVBoxLayout(box);
        layout->addStretch(1);
        layout->addWidget(new ProgressSpinner, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        state = box;
      } else {
        state = new EmptyState(QStringLiteral("storefront_rounded"),
                               m_translations.text(TextKey(u"floor.no_branch")),
                               m_translations.text(TextKey(u"floor.no_branch_body")));
      }
      fields.body = state;
      m_bodyState = state;
      break;
    }
    case Shape::Kind::floor:
      // Returns instead of breaking, because buildFullFloor() creates and adds its own page; the
      // code after the switch serves the other kinds.
      buildFullFloor();
      return;
  }
  m_page = new PageScaffold(std::move(fields), this);
  m_root->addWidget(m_page);
}

void FloorScreen::buildFullFloor() {
  const Shape &shape = *m_shape;
  m_branchId = shape.branchId;
  m_tables = m_scope.read<TablesFamily>().tables(shape.branchId);
  m_tablesConnection =
      connect(m_tables.get(), &NotifierBase::changed, this, [this] { refreshFloor(); });
  // The summary is asked for only with the reports permission. Without it m_summary stays empty,
  // and refreshSummary() keeps the strip hidden.
  if (shape.canSeeReports) {
    m_summary = m_scope.read<FloorSummaryFamily>().summary(shape.branchId);
    m_summaryConnection =
        connect(m_summary.get(), &NotifierBase::changed, this, [this] { refreshSummary(); });
  } else {
    m_summary.reset();
  }

  PageScaffoldFields fields;
  fields.title = m_translations.text(TextKey(u"floor.title"));
  fields.subtitle = QString();
  fields.limitWidth = false;
  if (shape.canManage) {
    auto *add = new GlassIconButton(QStringLiteral("add_rounded"),
                                    m_translations.text(TextKey(u"floor.add_table")), nullptr,
                                    kAddButtonSize);
    connect(add, &Pressable::tapped, this, [this] { openAddTable(); });
    fields.actions << add;
    m_addButton = add;
  }
  if (shape.severalBranches) {
    auto *picker = new BranchPickerButton(
        m_scope.read<BranchesNotifier>(), m_scope.read<SelectedBranchNotifier>(), m_translations,
        [self = QPointer<FloorScreen>(this)] {
          if (self) showToast(self, self->m_translations.text(TextKey(u"floor.branch_changed")));
        });
    fields.toolbar = picker;
    m_branchPicker = picker;
  }
  auto *body = new QWidget;
  m_bodyLayout = new QVBoxLayout(body);
  m_bodyLayout->setContentsMargins(0, 0, 0, 0);
  m_bodyLayout->setSpacing(0);
  fields.slivers << buildHeaderColumn() << body;
  m_page = new PageScaffold(std::move(fields), this);
  m_root->addWidget(m_page);
  // Shows at once what the notifiers already hold. Both calls come last, as they need the page,
  // the header widgets and the body layout.
  refreshSummary();
  refreshFloor();
}

QWidget *FloorScreen::buildHeaderColumn() {
  auto *column = new QWidget;
  auto *layout = new QVBoxLayout(column);
  const QMarginsF pad = pagePadding(this);
  layout->setContentsMargins(int(pad.left()), kColumnTop, int(pad.right()), kColumnBottom);
  layout->setSpacing(0);
  layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  keepPageSideInsets(column, layout);

  m_stripBox = new QWidget;
  auto *stripLayout = new QVBoxLayout(m_stripBox);
  stripLayout->setContentsMargins(0, 0, 0, kStripGap);
  m_strip = new FloorSummaryStrip(m_translations);
  m_strip->setObjectName(QStringLiteral("floor-stats"));
  stripLayout->addWidget(m_strip);
  m_stripBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Stays hidden until refreshSummary() finds a report.
  m_stripBox->hide();
  layout->addWidget(m_stripBox);

  QList<SegmentedControl::Option> options{
      {QStringLiteral("all"), m_translations.text(TextKey(u"floor.filter_all"))},
      {QStringLiteral("busy"), m_translations.text(TextKey(u"floor.filter_busy"))},
      {QStringLiteral("free"), m_translations.text(TextKey(u"floor.filter_free"))}};
  // Starts from m_filter, which rebuildPage() leaves alone, so the chosen filter survives a change
  // of branch.
  m_filterControl = new SegmentedControl(options, m_filter);
  m_filterControl->setMaximumWidth(kFilterMaxWidth);
  m_filterControl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(m_filterControl, &SegmentedControl::changed, this,
          [this](const QString &value) { setFilter(value); });
  layout->addWidget(m_filterControl);

  m_attentionBox = new QWidget;
  auto *badgeLayout = new QHBoxLayout(m_attentionBox);
  badgeLayout->setContentsMargins(0, kBadgeGap, 0, 0);
  m_attention = new PillBadge({}, glass().readable(QColor::fromRgba(table_colours::attention)));
  m_attention->setIcon(QStringLiteral("schedule_rounded"));
  badgeLayout->addWidget(m_attention);
  badgeLayout->addStretch(1);
  m_attentionBox->hide();
  layout->addWidget(m_attentionBox);
  return column;
}

void FloorScreen::setFilter(const QString &filter) {
  // m_filter is set before the control is, so if setSelected() reports the change back, the second
  // call ends here.
  if (filter == m_filter) return;
  m_filter = filter;
  if (m_filterControl) m_filterControl->setSelected(filter);
  refreshFloor();
}

void FloorScreen::refreshSummary() {
  if (!m_stripBox || !m_strip) return;
  const DailyReport *report = m_summary ? m_summary->value().valueOrNull() : nullptr;
  // Without a first report the strip stays away; after one, its last figures stay.
  m_stripBox->setVisible(report != nullptr);
  if (report) m_strip->setReport(*report);
}

void FloorScreen::refreshFloor() {
  // The tables can be missing, as on the error page, while the clock and settings still call this
  // method.
  if (!m_tables || !m_page) return;
  const QList<TableInfo> *tables = m_tables->value().valueOrNull();
  const QDateTime clock = m_scope.read<ClockNotifier>().value();
  // Milliseconds become microseconds, 1500 ms being 1,500,000 µs. This one moment serves both the
  // figures and the tiles, so the attention count and the tile states cannot disagree.
  const DateTime now =
      DateTime::fromMicrosecondsSinceEpoch(clock.toMSecsSinceEpoch() * 1000, false);
  const std::chrono::minutes attentionAfter = attentionAfterOf(m_floorSettings->value());
  // While there is no list, the figures are counted over an empty one and the subtitle shows
  // zeros.
  const FloorFigures figures =
      floorFiguresOf(tables ? *tables : QList<TableInfo>{}, m_filter, now, attentionAfter,
                     m_translations.text(TextKey(u"floor.default_area")));
  m_page->setSubtitle(
      m_translations.text(TextKey(u"floor.summary"),
                          {{QStringLiteral("busy"), QString::number(figures.busy)},
                           {QStringLiteral("all"), QString::number(figures.all)},
                           {QStringLiteral("total"), formatMoney(this, figures.busyTotal)}}));
  if (m_attention) {
    m_attentionBox->setVisible(figures.attention > 0);
    m_attention->setLabel(
        m_translations.text(TextKey(u"floor.attention"),
                            {{QStringLiteral("n"), QString::number(figures.attention)},
                             {QStringLiteral("m"), QString::number(attentionAfter.count())}}));
  }

  // A missing list is not an empty one: here refreshBody() shows an error or a spinner, while a
  // branch without tables gets its own message further down.
  if (!tables) {
    refreshBody(nullptr);
    return;
  }
  // Same areas and tables: the tiles change in place, the scroll position stays.
  QList<QPair<QString, QStringList>> signature;
  // The signature holds area names and table ids in shown order. A table that moves to another
  // area changes it, as does one that the filter now hides; a new bill under the filter "all" does
  // not.
  for (const FloorArea &area : figures.areas) {
    QStringList ids;
    for (const TableInfo &table : area.tables) ids << table.id();
    signature.append(qMakePair(area.name, ids));
  }
  // Equal signatures are not enough, since two empty ones match as well: there must be tiles to
  // update and no message or spinner in their place.
  const bool sameLayout = !m_tiles.isEmpty() && signature == m_layoutSignature && !m_bodyState;
  // Renewed on each pass that has a list, even when the tiles stay, because the tap handlers look
  // up the table here and need its latest bill.
  m_shownTables.clear();
  for (const FloorArea &area : figures.areas) m_shownTables.append(area.tables);

  auto fieldsOf = [&](const TableInfo &table) {
    FloorTableTile::Fields fields;
    fields.name = table.name();
    fields.status = tableStateOf(table, now, attentionAfter);
    fields.capacity = table.capacity();
    // A table without a bill leaves total, item count and open time at their defaults.
    if (const auto &bill = table.bill()) {
      fields.total = bill->total();
      fields.itemCount = bill->itemCount();
      fields.openFor = std::chrono::microseconds(now.microsecondsSinceEpoch() -
                                                 bill->openedAt().microsecondsSinceEpoch());
    }
    return fields;
  };

  if (sameLayout) {
    for (const TableInfo &table : m_shownTables)
      if (FloorTableTile *tile = m_tiles.value(table.id())) tile->setFields(fieldsOf(table));
    return;
  }

  clearBody();
  m_layoutSignature = signature;
  // Asks the unfiltered list, so a filter that hides all tables does not bring up the message for
  // a branch that has none.
  if (tables->isEmpty()) {
    const bool canManage = m_shape && m_shape->canManage;
    std::function<void()> add;
    if (canManage) add = [this] { openAddTable(); };
    auto *state = new EmptyState(
        QStringLiteral("table_bar_rounded"), m_translations.text(TextKey(u"floor.empty")),
        m_translations.text(TextKey(u"floor.empty_body")),
        canManage ? std::optional<QString>(m_translations.text(TextKey(u"floor.add_table")))
                  : std::nullopt,
        add);
    showBodyState(centred(state));
    return;
  }
  // A filter that leaves no table shows nothing at all.
  if (figures.areas.isEmpty()) return;

  // Measured on the window, as in resizeEvent(), so new grids and resized ones get the same tile
  // shape.
  const double aspect = tableGridAspectFor(window()->width());
  const int minHeight = tableGridMinTileHeight();
  if (figures.areas.size() > 1) {
    QList<SectionEntry> sections;
    // One name can serve as both id and title, because floorFiguresOf() gathers equal names into a
    // single area.
    for (const FloorArea &area : figures.areas)
      sections.append(SectionEntry{int(area.tables.size()), area.name, area.name});
    // The bar gets a lookup instead of the labels themselves, which are only created in the loop
    // below.
    auto *bar = new StickySectionBar(
        sections, [this](const QString &id) -> QWidget * { return m_areaKeys.value(id).data(); });
    bar->setObjectName(QStringLiteral("floor-area-bar"));
    m_bodyLayout->addWidget(bar);
    m_bodyWidgets << bar;
    m_areaBar = bar;
  }
  for (const FloorArea &area : figures.areas) {
    auto *label = new SectionLabel(area.name);
    // Replaces the label that an earlier body may have left under the same name.
    m_areaKeys.insert(area.name, label);
    m_bodyLayout->addWidget(label);
    m_bodyWidgets << label;
    QList<QWidget *> tiles;
    for (const TableInfo &table : area.tables) {
      auto *tile = new FloorTableTile(fieldsOf(table), m_translations);
      const QString id = table.id();
      // The handler keeps the id and not the table, since the tile may outlive the data it was
      // built from. The tap opens the current entry, or nothing if the table is no longer shown.
      connect(tile, &Pressable::tapped, this, [this, id] {
        for (const TableInfo &shown : m_shownTables)
          if (shown.id() == id) return openTable(shown);
      });
      m_tiles.insert(id, tile);
      // tiles() follows this list to return the tiles in the order they are shown.
      m_tileOrder << id;
      tiles << tile;
    }
    auto *grid = new TableGrid(tiles, aspect, minHeight);
    grid->setTileOverflow(FloorTableTile::overflow());
    m_bodyLayout->addWidget(grid);
    m_bodyWidgets << grid;
    m_grids << grid;
  }
}

void FloorScreen::refreshBody(const QList<TableInfo> *tables) {
  if (tables) return;
  clearBody();
  // An empty signature makes the next list build the body afresh, and areaNames() returns nothing
  // until then.
  m_layoutSignature.clear();
  if (const auto &error = m_tables->value().error()) {
    // Copied into the handler, so a retry concerns the branch whose loading failed.
    const QString branchId = m_branchId.value_or(QString());
    showBodyState(centred(
        new EmptyState(QStringLiteral("cloud_off_rounded"), errorMessage(*error, m_translations),
                       std::nullopt, m_translations.text(TextKey(u"common.retry")),
                       [this, branchId] { m_scope.read<TablesFamily>().retry(branchId); })));
  } else {
    showBodyState(centred(new ProgressSpinner));
  }
}

void FloorScreen::showBodyState(QWidget *state) {
  // While this is set, refreshFloor() does not take its in-place path.
  m_bodyState = state;
  m_bodyLayout->addWidget(state);
  m_bodyWidgets << state;
}

void FloorScreen::clearBody() {
  for (const QPointer<QWidget> &widget : m_bodyWidgets)
    if (widget) {
      // Hidden at once because the deletion waits for the event loop; otherwise the old widgets
      // would still take up room beside the new ones.
      widget->hide();
      widget->deleteLater();
    }
  m_bodyWidgets.clear();
  m_grids.clear();
  m_tiles.clear();
  m_tileOrder.clear();
  m_bodyState = nullptr;
  m_areaBar = nullptr;
}

PageScaffold *FloorScreen::page() const {
  return m_page;
}

FloorSummaryStrip *FloorScreen::summaryStrip() const {
  return m_strip;
}

StickySectionBar *FloorScreen::areaBar() const {
  return m_areaBar;
}

PillBadge *FloorScreen::attentionBadge() const {
  return m_attention;
}

QList<FloorTableTile *> FloorScreen::tiles() const {
  QList<FloorTableTile *> out;
  for (const QString &id : m_tileOrder)
    if (FloorTableTile *tile = m_tiles.value(id)) out << tile;
  return out;
}

FloorTableTile *FloorScreen::tileFor(const QString &tableId) const {
  return m_tiles.value(tableId).data();
}

// Read from the signature, so these are the areas last laid out, after filtering.
QStringList FloorScreen::areaNames() const {
  QStringList names;
  for (const auto &[name, ids] : m_layoutSignature) names << name;
  return names;
}

void FloorScreen::refreshTables() {
  if (m_tables) m_tables->refreshTables();
}

void FloorScreen::openTable(const TableInfo &table) {
  Navigator *navigator = Navigator::of(this);
  if (!navigator) return;
  // An open bill leads to the bill page only while the flag is on. Otherwise the tap goes to the
  // order page, as for a free table, and that route also receives the branch.
  if (table.bill() && m_openBillFlag->value()) {
    navigator->push(AppRoute::BillRoute, BillRouteArgs{table.id(), table.name()});
    return;
  }
  navigator->push(AppRoute::OrderRoute, OrderRouteArgs{table.id(), table.name(), m_branchId});
}

void FloorScreen::openAddTable() {
  if (m_branchId) AddTableDialog::open(this, m_scope, *m_branchId);
}

void FloorScreen::resizeEvent(QResizeEvent *event) {
  // The tiles' shape follows the window's width.
  if (window()) {
    // Only the aspect ratio of the existing grids changes, so resizing the window creates no
    // tiles.
    const double aspect = tableGridAspectFor(window()->width());
    for (const QPointer<TableGrid> &grid : m_grids)
      if (grid) grid->setAspectRatio(aspect);
  }
  KitWidget::resizeEvent(event);
}
