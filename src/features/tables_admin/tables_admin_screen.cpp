/*
 * Builds the page that lists one branch's tables and lets the user change them. A change of branch
 * goes through follow(), which swaps the table entry the page listens to. Changes of that entry go
 * through update(), which replaces single tiles where it can and otherwise calls rebuild() for a
 * new scaffold; both wait while a row is being dragged. The write coroutines are static and take a
 * QPointer to the page, because the page can be gone when an await returns. They send the write,
 * then refresh the shared entry, whose change leads back to update().
 */
#include "features/tables_admin/tables_admin_screen.h"

#include "core/api/api_base_url.h"
#include "core/api/error_message.h"
#include "core/auth/current_user_notifier.h"
#include "core/i18n/translations.h"
#include "core/navigation/navigator.h"
#include "core/state/state_scope.h"
#include "design/confirm_action.h"
#include "design/divider_line.h"
#include "design/empty_state.h"
#include "design/glass_back_button.h"
#include "design/list_panel.h"
#include "design/loading_view.h"
#include "design/page_body.h"
#include "design/page_scaffold.h"
#include "design/section_label.h"
#include "design/toast.h"
#include "features/branches/branches_notifier.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/branches/venue_repository.h"
#include "features/floor/branch_picker_button.h"
#include "features/floor/tables_family.h"
#include "features/tables_admin/guest_menu_link.h"
#include "features/tables_admin/table_admin_tile.h"
#include "features/tables_admin/table_editor_sheet.h"
#include "features/tables_admin/table_field_rules.h"
#include "features/tables_admin/table_groups.h"
#include "features/tables_admin/table_qr_sheet.h"
#include "features/tables_admin/table_reorder_list.h"
#include "shell/refresh_with_toast.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
constexpr int kTablesPanelWidth = 720;
constexpr int kTablesDividerIndent = 60;

// What a tile shows of its table; the tile is built again only when this changes.
QString tileKeyOf(const TableInfo &table) {
  // Absent values keep an empty slot, so each value stays at its own position, and a capacity of 0
  // ("0") differs from no capacity (""). The separator U+001F is a control character, which keeps
  // "A" + "BC" apart from "AB" + "C". A new value shown by the tile, or used by its handlers, has
  // to be added here or old tiles will stay on screen.
  return QStringList{table.id(),
                     table.name(),
                     table.area(),
                     table.isActive() ? QStringLiteral("on") : QString(),
                     table.capacity() ? QString::number(*table.capacity()) : QString(),
                     table.bill() ? QStringLiteral("bill") : QString(),
                     table.qrCode()}
      .join(QChar(0x1f));
}

// The areas and ids of a list, in the order the page groups them.
QStringList layoutOf(const QList<TableInfo> &tables) {
  // With t1 and t2 in "Bar" and t3 without an area, grouped in that order, the result is
  // "area:Bar", "t1", "t2", "area:", "t3". A table that moves to another area therefore changes
  // the layout even when the order of the ids stays the same.
  QStringList layout;
  for (const TableGroup &group : groupTablesByArea(tables)) {
    layout << QStringLiteral("area:") + group.area;
    for (const TableInfo &table : group.tables) layout << table.id();
  }
  return layout;
}

// Gives an empty string while no user is signed in; the link builder receives that as it is.
QString tenantSlugOf(StateScope &scope) {
  const std::optional<AppUser> &user = scope.read<CurrentUserNotifier>().value();
  return user ? user->tenant().slug() : QString();
}
}  // namespace

TablesAdminScreen::TablesAdminScreen(StateScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_layout(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("tablesAdminScreen"));
  m_layout->setContentsMargins(0, 0, 0, 0);
  // The page has three sources besides the tables themselves. Another branch needs another table
  // entry, so it goes through follow(); the branch list and the language only affect what is drawn
  // from the entry already held, so they rebuild directly.
  watch(scope.read<SelectedBranchNotifier>(), this,
        [this](const std::optional<QString> &) { follow(); });
  listen(scope.read<BranchesNotifier>(), this,
         [this](const AsyncValue<QList<Branch>> &) { rebuild(); });
  // Texts are looked up while the widgets are built, so a change of language needs new widgets.
  connect(&scope.read<Translations>(), &Translations::changed, this, [this] { rebuild(); });
  auto *reload = new QShortcut(QKeySequence::Refresh, this);
  // With this context the key works only while the focus is on this page or inside it, so other
  // pages in the window keep the key for themselves.
  reload->setContext(Qt::WidgetWithChildrenShortcut);
  connect(reload, &QShortcut::activated, this, [this] {
    if (m_tables) m_tables->refreshTables();
  });
}

TablesAdminScreen::~TablesAdminScreen() = default;

void TablesAdminScreen::follow() {
  const std::optional<QString> &branch = m_scope.read<SelectedBranchNotifier>().value();
  // The old entry is shared and may live on after this page lets go of it. Without the disconnect
  // its later changes would still call update() here.
  disconnect(m_tablesConnection);
  m_tables = branch ? m_scope.read<TablesFamily>().tables(*branch) : nullptr;
  // A pending order belongs to the list of the branch just left; kept, it would hide the new
  // branch's tables, since shownTables() prefers it.
  m_pending.reset();
  if (m_tables)
    m_tablesConnection =
        connect(m_tables.get(), &NotifierBase::changed, this, [this] { update(); });
  rebuild();
}

void TablesAdminScreen::setReorderMode(bool on) {
  // A rebuild replaces the whole scaffold, so setting the mode it already has must not cause one.
  if (m_reorderMode == on) return;
  m_reorderMode = on;
  rebuild();
}

QList<TableInfo> TablesAdminScreen::shownTables() const {
  // The pending order wins even over a newer loaded list, so the dragged order does not jump back
  // while it is being saved. An empty result can also mean that loading is still going on or has
  // failed; buildContent() checks the state before it reads empty as "no tables".
  if (m_pending) return *m_pending;
  if (m_tables && m_tables->value().hasValue()) return *m_tables->value().valueOrNull();
  return {};
}

// Empty while the branch list does not contain the selected branch, which can be so even when
// m_tables is set. Callers must handle that case: the page then has no subtitle and the tiles get
// no QR handler.
std::optional<Branch> TablesAdminScreen::selectedBranch() const {
  const SelectedBranchNotifier &selected = m_scope.read<SelectedBranchNotifier>();
  for (const Branch &branch : m_scope.read<BranchesNotifier>().branches())
    if (selected.isSelectedBranch(branch)) return branch;
  return std::nullopt;
}

// Searches the widget tree, so the order is that of the children; m_shownTiles is what holds the
// display order.
QList<TableAdminTile *> TablesAdminScreen::tiles() const {
  return m_scaffold ? m_scaffold->findChildren<TableAdminTile *>() : QList<TableAdminTile *>();
}

TableReorderList *TablesAdminScreen::reorderList() const {
  return m_scaffold ? m_scaffold->findChild<TableReorderList *>() : nullptr;
}

// Holds what decides the header and the kind of content, but no details of single tables. With
// branch "b1" named "Main", three loaded tables, normal mode and one branch in all, the parts are
// "b1", "Main", "", "several", "0", "list". Going from three tables to two leaves the key alone,
// and the layout check catches it; going from two to one drops "several", because the reorder
// button has to go.
QString TablesAdminScreen::frameKey() const {
  const std::optional<Branch> branch = selectedBranch();
  const QList<TableInfo> shown = shownTables();
  const bool listed =
      m_tables && !m_reorderMode && (m_pending || m_tables->value().hasValue()) && !shown.isEmpty();
  return QStringList{m_tables ? m_tables->branchId() : QString(),
                     branch ? branch->name() : QString(),
                     m_reorderMode ? QStringLiteral("reorder") : QString(),
                     shown.size() > 1 ? QStringLiteral("several") : QString(),
                     QString::number(m_scope.read<BranchesNotifier>().branches().size() >= 2),
                     listed ? QStringLiteral("list") : QString()}
      .join(QChar(0x1f));
}

void TablesAdminScreen::update() {
  // The list being dragged holds its own copy of the tables, so a change can wait. The flag is
  // read when the drop ends without a move; a drop that moves a row rebuilds anyway.
  if (TableReorderList *list = reorderList(); list && list->isDragging()) {
    m_rebuildPending = true;
    return;
  }
  // The order of the tests matters: tiles are touched only once the frame is known to be still
  // right. A false from updateTilesInPlace() may come after some tiles were already replaced,
  // which does no harm because rebuild() makes them all anew.
  if (!m_scaffold || frameKey() != m_frameKey || !updateTilesInPlace()) rebuild();
}

bool TablesAdminScreen::updateTilesInPlace() {
  const QList<TableInfo> shown = shownTables();
  // The list of shown tiles is empty for spinners, empty states and reorder mode, so those views
  // always take the full rebuild. An equal layout means the same tables in the same places, which
  // is what allows tiles and tables to be paired by index below.
  if (m_shownTiles.isEmpty() || layoutOf(shown) != m_shownLayout) return false;
  QList<TableInfo> ordered;
  // Tiles were recorded group by group, so the tables must be put in that order too before they
  // are compared by position.
  for (const TableGroup &group : groupTablesByArea(shown)) ordered << group.tables;
  if (ordered.size() != m_shownTiles.size()) return false;
  for (qsizetype i = 0; i < ordered.size(); ++i) {
    ShownTile &shownTile = m_shownTiles[i];
    const QString key = tileKeyOf(ordered[i]);
    if (!shownTile.tile) return false;
    // If only the second of three tables got a bill, the first and third stop here and keep their
    // widgets; just the second goes on to be replaced.
    if (shownTile.key == key) continue;
    TableAdminTile *old = shownTile.tile;
    QLayout *rows = old->parentWidget() ? old->parentWidget()->layout() : nullptr;
    if (!rows) return false;
    // The focus stays on the same control of the table's new tile.
    const QWidget *focused = window()->focusWidget();
    // Focus may sit on the tile or on a control within it. The control's object name is read now,
    // while the old tile is still in place, because it is the only link to the matching control of
    // the new tile.
    const bool hadFocus = focused && (focused == old || old->isAncestorOf(focused));
    const QString focusedName = hadFocus ? focused->objectName() : QString();
    TableAdminTile *fresh = makeTile(ordered[i]);
    // replaceWidget() returns the layout item of the old tile, which the caller has to delete. The
    // old tile itself stays a child of the rows widget, so it is hidden at once and deleted from
    // the event loop, when no handler of it is still running.
    delete rows->replaceWidget(old, fresh);
    old->hide();
    old->deleteLater();
    shownTile = {key, fresh};
    if (hadFocus) {
      // A control without a name, or one that the new tile no longer has, passes the focus to the
      // edit part, so that keyboard users stay in the same row.
      QWidget *target = focusedName.isEmpty() ? nullptr : fresh->findChild<QWidget *>(focusedName);
      (target ? target : static_cast<QWidget *>(fresh->editPart()))->setFocus(Qt::OtherFocusReason);
    }
  }
  return true;
}

void TablesAdminScreen::rebuild() {
  // A new list under the pointer would end the user's drag; it waits for the drop.
  if (TableReorderList *list = reorderList(); list && list->isDragging()) {
    m_rebuildPending = true;
    return;
  }
  // Cleared only past the drag check, since from here on the held-back change is being shown. The
  // tile records go too: buildGroups() appends to them, and views without tiles must leave them
  // empty.
  m_rebuildPending = false;
  m_shownTiles.clear();
  m_shownLayout.clear();
  const Translations &texts = m_scope.read<Translations>();
  const std::optional<Branch> branch = selectedBranch();
  const bool selected = m_tables != nullptr;
  const QList<TableInfo> shown = shownTables();
  // Read before the old scaffold is replaced; the first build starts at 0.
  const int scroll = m_scaffold ? m_scaffold->scrollArea()->verticalScrollBar()->value() : 0;

  auto *back = new GlassBackButton(texts.text(TextKey(u"common.back")));
  connect(back, &Pressable::tapped, this, [this] {
    if (Navigator *navigator = Navigator::of(this)) navigator->pop();
  });
  PageScaffoldFields fields;
  fields.title = texts.text(TextKey(u"tables_admin.title"));
  if (branch)
    fields.subtitle =
        texts.text(TextKey(u"tables_admin.subtitle"), {{QStringLiteral("branch"), branch->name()}});
  fields.leading = back;
  fields.limitWidth = true;
  fields.columnWidth = kTablesPanelWidth;
  // These point to buttons of the old scaffold, which is about to be deleted. They stay null when
  // the new page has no such button.
  m_reorderAction = nullptr;
  m_addAction = nullptr;
  // Reorder mode keeps its way out even when tables went meanwhile.
  if (selected && (shown.size() > 1 || m_reorderMode)) {
    auto *reorder = new GlassIconButton(
        m_reorderMode ? QStringLiteral("check_rounded") : QStringLiteral("swap_vert_rounded"),
        texts.text(m_reorderMode ? TextKey(u"tables_admin.reorder_done")
                                 : TextKey(u"tables_admin.reorder")));
    reorder->setObjectName(QStringLiteral("reorder-tables"));
    connect(reorder, &Pressable::tapped, this, [this] { setReorderMode(!m_reorderMode); });
    m_reorderAction = reorder;
    fields.actions << reorder;
  }
  if (selected && !m_reorderMode) {
    auto *add = new GlassIconButton(QStringLiteral("add_rounded"),
                                    texts.text(TextKey(u"tables_admin.add")));
    add->setObjectName(QStringLiteral("add-table"));
    connect(add, &Pressable::tapped, this, [this] { openEditor(std::nullopt); });
    m_addAction = add;
    fields.actions << add;
  }
  BranchesNotifier &branches = m_scope.read<BranchesNotifier>();
  // frameKey() holds the same comparison, so the picker appears or goes when the number of
  // branches crosses two.
  if (branches.branches().size() >= 2)
    fields.headerBottom =
        new BranchPickerButton(branches, m_scope.read<SelectedBranchNotifier>(), texts);
  fields.slivers = {buildContent()};
  if (m_tables && !m_reorderMode) {
    // The scaffold keeps this callback, so it holds the entry weakly and does not prolong its
    // life. The locked pointer sits in the coroutine's frame and keeps the entry alive through the
    // await. The captures belong to the closure and not to that frame, so nothing after the await
    // may read them.
    const std::weak_ptr<TablesNotifier> entry = m_tables;
    const QPointer<QWidget> page(this);
    const Translations *words = &texts;
    fields.onRefresh = [entry, page, words]() -> QCoro::Task<> {
      if (auto alive = entry.lock()) co_await refreshWithToast(page, *words, alive->reload());
    };
  }
  auto *scaffold = new PageScaffold(std::move(fields));
  if (m_scaffold) {
    // The layout hands back the item it held for the old page; it is ours to delete.
    delete m_layout->replaceWidget(m_scaffold, scaffold);
    // The tap that led here can come from a button of the old scaffold, as with the reorder
    // button, so that scaffold must outlive the current call.
    m_scaffold->deleteLater();
    m_scaffold->hide();
  } else {
    m_layout->addWidget(scaffold);
  }
  m_scaffold = scaffold;
  m_scaffold->scrollArea()->verticalScrollBar()->setValue(scroll);
  // Taken last, from the same state the page was just built from, so that update() compares later
  // states with what is on screen.
  m_frameKey = frameKey();
}

QWidget *TablesAdminScreen::buildContent() {
  const Translations &texts = m_scope.read<Translations>();
  BranchesNotifier &branches = m_scope.read<BranchesNotifier>();
  // Without an entry the branch list explains why: it failed, it is still loading, or it is there
  // and no branch is selected.
  if (!m_tables) {
    const AsyncValue<QList<Branch>> &list = branches.value();
    if (list.error()) {
      BranchesNotifier *notifier = &branches;
      return new EmptyState(QStringLiteral("cloud_off_rounded"), errorMessage(*list.error(), texts),
                            std::nullopt, texts.text(TextKey(u"common.retry")),
                            [notifier] { notifier->invalidate(); });
    }
    if (list.isLoading()) return centredInBody(new ProgressSpinner);
    return new EmptyState(QStringLiteral("storefront_rounded"),
                          texts.text(TextKey(u"floor.no_branch")),
                          texts.text(TextKey(u"floor.no_branch_body")));
  }
  const AsyncValue<QList<TableInfo>> &state = m_tables->value();
  // Error and spinner appear only when there is nothing to show. A failed refresh whose state
  // still has a value leaves the list on screen.
  if (!m_pending && !state.hasValue()) {
    if (state.error()) {
      TablesFamily *family = &m_scope.read<TablesFamily>();
      const QString branchId = m_tables->branchId();
      return new EmptyState(
          QStringLiteral("cloud_off_rounded"), errorMessage(*state.error(), texts), std::nullopt,
          texts.text(TextKey(u"common.retry")), [family, branchId] { family->retry(branchId); });
    }
    return centredInBody(new ProgressSpinner);
  }
  const QList<TableInfo> shown = shownTables();
  // Tested before reorder mode, so a list that became empty during reordering shows this state and
  // not an empty drag list.
  if (shown.isEmpty())
    return new EmptyState(
        QStringLiteral("table_restaurant_rounded"), texts.text(TextKey(u"tables_admin.empty")),
        texts.text(TextKey(u"tables_admin.empty_body")), texts.text(TextKey(u"tables_admin.add")),
        [this] {
          const std::optional<QString> &branch = m_scope.read<SelectedBranchNotifier>().value();
          // The area suggestions are empty because there are no tables to take them from. The
          // branch is read at the time of the tap.
          if (branch) openTableEditor(m_scope, this, *branch, {}, std::nullopt);
        });
  if (m_reorderMode) {
    const QPointer<TablesAdminScreen> self(this);
    // Captured with the list, so the new order is saved for the branch whose rows were dragged.
    const QString branchId = m_tables->branchId();
    // The drop's indices count in the list the user dragged in, not in one that came later.
    return new TableReorderList(shown, texts,
                                [self, branchId, shown](qsizetype from, qsizetype to) {
                                  if (!self) return;
                                  if (from != to) {
                                    // The coroutine starts running at once and continues by itself
                                    // after the returned task is dropped, so the new order is
                                    // pending before this callback returns.
                                    reorderTablesFromDrag(self, branchId, shown, from, to);
                                  } else if (self->m_rebuildPending) {
                                    // Nothing was moved, so no save will rebuild the page, and the
                                    // change held back during the drag has to be shown here.
                                    // Queued, it runs from the event loop after this callback has
                                    // returned; the page may be gone by then, hence the second
                                    // check.
                                    QMetaObject::invokeMethod(
                                        self,
                                        [self] {
                                          if (self) self->rebuild();
                                        },
                                        Qt::QueuedConnection);
                                  }
                                });
  }
  return buildGroups(shown);
}

QWidget *TablesAdminScreen::buildGroups(const QList<TableInfo> &tables) {
  const Translations &texts = m_scope.read<Translations>();
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (const TableGroup &group : groupTablesByArea(tables)) {
    column->addWidget(new SectionLabel(
        group.area.isEmpty() ? texts.text(TextKey(u"tables_admin.no_area")) : group.area));
    auto *rows = new QWidget;
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    for (qsizetype i = 0; i < group.tables.size(); ++i) {
      const TableInfo &table = group.tables[i];
      // Dividers go only between tiles: a group of three gets two.
      if (i > 0) rowsLayout->addWidget(new DividerLine(kTablesDividerIndent));
      TableAdminTile *tile = makeTile(table);
      // Recorded in the order of groupTablesByArea(), which updateTilesInPlace() repeats to find
      // the tile of each table by index.
      m_shownTiles << ShownTile{tileKeyOf(table), tile};
      rowsLayout->addWidget(tile);
    }
    column->addWidget(listPanel(rows, kTablesPanelWidth));
  }
  column->addStretch(1);
  m_shownLayout = layoutOf(tables);
  return content;
}

TableAdminTile *TablesAdminScreen::makeTile(const TableInfo &table) {
  const Translations &texts = m_scope.read<Translations>();
  const std::optional<Branch> branch = selectedBranch();
  // Needs an entry; both callers get here only with tables from one. The handlers hold copies of
  // the table as it was when the tile was built. As the QR code is part of the tile's key, a
  // rotated code brings a new tile and with it a handler that knows the new code.
  const QString branchId = m_tables->branchId();
  std::function<void()> onQr;
  if (branch) onQr = [this, b = *branch, table] { openQr(b, table); };
  const QPointer<TablesAdminScreen> self(this);
  return new TableAdminTile(
      table, texts, [this, table] { openEditor(table); }, onQr,
      [self, branchId, table] { confirmDeleteTable(self, branchId, table); });
}

// No table means a new one is to be added. The areas already in use on this page are handed to the
// editor along with it.
void TablesAdminScreen::openEditor(std::optional<TableInfo> table) {
  if (!m_tables) return;
  openTableEditor(m_scope, this, m_tables->branchId(), knownAreas(shownTables()), std::move(table));
}

void TablesAdminScreen::openQr(const Branch &branch, const TableInfo &table) {
  const std::optional<QString> link =
      guestMenuLink(apiBaseUrl().toString(), branch.slug(), table.qrCode(), tenantSlugOf(m_scope));
  const QPointer<TablesAdminScreen> self(this);
  // The sheet calls the last argument to rotate the code and gets the new link from it, or nothing
  // if that failed.
  openTableQrSheet(m_scope, this, table.name(), link,
                   [self, branch, table] { return rotateAndRebuildLink(self, branch, table); });
}

QCoro::Task<> TablesAdminScreen::confirmDeleteTable(QPointer<TablesAdminScreen> self,
                                                    QString branchId, TableInfo table) {
  if (!self) co_return;
  const Translations &texts = self->m_scope.read<Translations>();
  // Built before the await: GCC 12 miscompiles braced lists inside a co_await expression.
  const QString action = texts.text(TextKey(u"tables_admin.delete"));
  const QString title =
      texts.text(TextKey(u"tables_admin.delete_title"), {{QStringLiteral("name"), table.name()}});
  const QString body = texts.text(TextKey(u"tables_admin.delete_body"));
  // The dialog can stay open for long, so the page is checked again before the scope is reached
  // through it.
  const bool confirmed = co_await confirmAction(self, action, title, body);
  if (!confirmed || !self) co_return;
  StateScope &scope = self->m_scope;
  const Result<std::monostate> result =
      co_await scope.read<VenueRepository>().deleteTable(table.id());
  if (!self) co_return;
  if (const AppError *error = result.error()) {
    showToast(self, tablesAdminErrorText(*error, texts), true);
    co_return;
  }
  // Refreshes the entry of the branch the table belonged to, not m_tables, since the user may have
  // switched branches during the awaits. The refresh is not awaited, so the toast does not wait
  // for it.
  scope.read<TablesFamily>().tables(branchId)->refreshTables();
  showToast(self, texts.text(TextKey(u"tables_admin.deleted")));
}

QCoro::Task<> TablesAdminScreen::reorderTablesFromDrag(QPointer<TablesAdminScreen> self,
                                                       QString branchId, QList<TableInfo> tables,
                                                       qsizetype from, qsizetype to) {
  if (!self || from == to) co_return;
  const QList<TableInfo> moved = movedTable(std::move(tables), from, to);
  // Must be set before the rebuild, which takes its list from shownTables().
  self->m_pending = moved;
  self->rebuild();
  // The complete order is sent, one id for each table of the dragged list, not just the move.
  QStringList ids;
  for (const TableInfo &table : moved) ids << table.id();
  StateScope &scope = self->m_scope;
  const Result<std::monostate> result =
      co_await scope.read<VenueRepository>().reorderTables(branchId, ids);
  if (!self) co_return;
  const std::shared_ptr<TablesNotifier> entry = scope.read<TablesFamily>().tables(branchId);
  // Awaited before the pending order is dropped; the other way round, the old loaded order would
  // flash up in between. It runs after a failed save too, so the page then returns to the order
  // the server holds.
  co_await entry->refreshTables();
  if (!self) co_return;
  self->m_pending.reset();
  self->rebuild();
  // Shown last, when the list is back to the loaded order.
  if (const AppError *error = result.error())
    showToast(self, tablesAdminErrorText(*error, scope.read<Translations>()), true);
}

QCoro::Task<std::optional<QString>> TablesAdminScreen::rotateAndRebuildLink(
    QPointer<TablesAdminScreen> self, Branch branch, TableInfo table) {
  if (!self) co_return std::nullopt;
  StateScope &scope = self->m_scope;
  const Result<TableInfo> result = co_await scope.read<VenueRepository>().rotateTableQr(table.id());
  if (!self) co_return std::nullopt;
  if (const AppError *error = result.error()) {
    showToast(self, errorMessage(*error, scope.read<Translations>()), true);
    co_return std::nullopt;
  }
  scope.read<TablesFamily>().tables(branch.id())->refreshTables();
  showToast(self, scope.read<Translations>().text(TextKey(u"tables_admin.rotated")));
  // Uses the code from the answer, because the captured table still holds the one that was just
  // replaced.
  co_return guestMenuLink(apiBaseUrl().toString(), branch.slug(), result.value()->qrCode(),
                          tenantSlugOf(scope));
}
