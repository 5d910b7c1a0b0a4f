#include "manager_day_fixture.h"

#include "core/auth/auth_state.h"
#include "core/storage/file_saver.h"
#include "design/emoji_picker.h"
#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/glass_text_field.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/pressable.h"
#include "design/search_field.h"
#include "design/segmented_control.h"
#include "design/kit_text.h"
#include "design/toggle_switch.h"
#include "dev_server.h"
#include "features/auth_screens/change_password_screen.h"
#include "features/auth_screens/login_screen.h"
#include "features/branches/branch_card.h"
#include "features/branches/branch_editor_sheet.h"
#include "features/branches/branches_screen.h"
#include "features/menu/branch_price_dialog.h"
#include "features/menu/branch_price_tag.h"
#include "features/menu/category_editor.h"
#include "features/menu/menu_admin_notifier.h"
#include "features/menu/menu_product_tile.h"
#include "features/menu/menu_screen.h"
#include "features/menu/photo_picker_tile.h"
#include "features/menu/product_editor.h"
#include "features/settings/business_settings_notifier.h"
#include "features/settings/business_settings_screen.h"
#include "features/staff/branch_checklist.h"
#include "features/staff/new_staff_sheet.h"
#include "features/staff/permission_editor.h"
#include "features/staff/staff_credentials_sheet.h"
#include "features/staff/staff_member_card.h"
#include "features/staff/staff_screen.h"
#include "features/tables_admin/qr_file_name.h"
#include "features/tables_admin/table_admin_tile.h"
#include "features/tables_admin/table_editor_sheet.h"
#include "features/tables_admin/table_qr_sheet.h"
#include "features/tables_admin/tables_admin_screen.h"
#include "audit_trail.h"
#include "design/money_text.h"
#include "features/activity/activity_entry_card.h"
#include "features/activity/activity_screen.h"
#include "features/bill/bill_screen.h"
#include "features/bill/payment_panel.h"
#include "features/bill/reopen_bill_form.h"
#include "features/floor/floor_table_tile.h"
#include "features/floor/table_state.h"
#include "features/history/history_detail_sheet.h"
#include "features/history/history_row.h"
#include "features/history/history_screen.h"
#include "features/kitchen/kitchen_screen.h"
#include "features/kitchen/kitchen_ticket_card.h"
#include "features/order/cart_panel.h"
#include "features/order/order_screen.h"
#include "features/order/product_tile.h"
#include "features/reports/busiest_hours_heatmap.h"
#include "features/reports/report_money.h"
#include "features/reports/report_ranked_rows.h"
#include "features/reports/reports_screen.h"
#include "features/reviews/reply_sheet.h"
#include "features/reviews/review_card.h"
#include "features/reviews/reviews_screen.h"
#include "features/staff/staff_member_sheet.h"
#include "reviews_module.h"
#include "service_steps.h"
#include "picked_photo_dialogs.h"
#include "printers.h"
#include "run_task.h"
#include "table_service_store.h"
#include "window_steps.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <map>

using namespace std::chrono_literals;
using testing_support::waitUntil;

namespace e2e_testing {

namespace {

const QString kBranchName = QStringLiteral("Garden Room");
const QString kTableName = QStringLiteral("Window 7");
const QString kCategoryName = QStringLiteral("Tatlılar");
const QString kProductName = QStringLiteral("Pistachio Baklava");
const QString kReason = QStringLiteral("Birthday");
const QString kWaiterName = QStringLiteral("Deniz Demir");
const QString kWaiterEmail = QStringLiteral("deniz@demo.example");
const QString kWaiterPassword = QStringLiteral("walnut-tray-2026");
const QString kReply = QStringLiteral("Thank you, see you again soon!");
// Two baklavas at the branch's price, and ten per cent of service on top.
constexpr qint64 kBranchPrice = 9000;
constexpr qint64 kSubtotal = 2 * kBranchPrice;
constexpr qint64 kTotal = kSubtotal + kSubtotal / 10;
constexpr qint64 kCash = 10000;

TenantTables &demoOf(DevServer &server) {
  return server.tables().of(QStringLiteral("t-demo"));
}

void writePhoto(const QString &path) {
  QImage image(96, 96, QImage::Format_RGB32);
  image.fill(QColor(0x2e, 0x7d, 0x32));
  ASSERT_TRUE(image.save(path, "PNG"));
}

}  // namespace

void ManagerDayFixture::SetUp() {
  RestaurantFixture::SetUp();
  ASSERT_TRUE(ownerDownloads.isValid() && managerDownloads.isValid() && photos.isValid());
}

std::chrono::milliseconds ManagerDayFixture::patience() const {
  return GetParam().slow ? 20s : 5s;
}

void ManagerDayFixture::slowTheWire() {
  if (GetParam().slow) faults().delayEvery("*", QStringLiteral("/**"), 5, 1s);
}

bool ManagerDayFixture::toastSince(const ClientWindow &window, qsizetype from, const TextKey &key,
                                   const TextArgs &args) {
  return window.toasts().mid(from).contains(window.text(key, args));
}

bool ManagerDayFixture::waitForToast(const ClientWindow &window, qsizetype from,
                                     const TextKey &key, const TextArgs &args) {
  const bool shown = waitUntil([&] { return toastSince(window, from, key, args); }, patience());
  if (!shown)
    ADD_FAILURE() << "no toast " << window.text(key, args).toStdString() << "; shown "
                  << window.toasts().mid(from).join(QStringLiteral(" | ")).toStdString();
  return shown;
}

void ManagerDayFixture::addBranch(ClientWindow &owner) {
  openFromProfile(owner, AppRoute::BranchesRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *screen = owner.top<BranchesScreen>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 2; }, patience()));
  tap(screen->addAction());
  auto *editor = awaitSheet<BranchEditorSheet>(owner);
  ASSERT_TRUE(editor);
  typeInto(editor->nameField(), kBranchName);
  typeInto(editor->slugField(), QStringLiteral("garden-room"));
  typeInto(editor->addressField(), QStringLiteral("Bahçe Sokak 3"));
  ASSERT_TRUE(editor->saveButton()->isTapEnabled());
  const qsizetype toasts = owner.toasts().size();
  tap(editor->saveButton());
  ASSERT_TRUE(waitForToast(owner, toasts, TextKey(u"branches.created")));
  ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 3; }, patience()));
  for (BranchCard *card : screen->cards())
    if (card->branch().name() == kBranchName) made.branchId = card->branch().id();
  ASSERT_FALSE(made.branchId.isEmpty()) << "the new branch is not listed";
}

void ManagerDayFixture::addTableWithItsQr(ClientWindow &owner) {
  openFromProfile(owner, AppRoute::TablesAdminRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *screen = owner.top<TablesAdminScreen>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(waitUntil([&] { return !screen->tiles().isEmpty(); }, patience()));
  ASSERT_EQ(screen->selectedBranch()->id(), kBranch) << "the venue's own branch";
  const qsizetype before = screen->tiles().size();
  tap(screen->addAction());
  auto *editor = awaitSheet<TableEditorSheet>(owner);
  ASSERT_TRUE(editor);
  typeInto(editor->nameField(), kTableName);
  typeInto(editor->capacityField(), QStringLiteral("4"));
  const qsizetype toasts = owner.toasts().size();
  tap(editor->saveButton());
  ASSERT_TRUE(waitForToast(owner, toasts, TextKey(u"tables_admin.created")));
  TableAdminTile *tile = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        tile = nullptr;
        for (TableAdminTile *each : screen->tiles())
          if (each->table().name() == kTableName) tile = each;
        return tile && screen->tiles().size() == before + 1;
      },
      patience()));
  made.tableId = tile->table().id();

  // The table's QR code goes to Downloads as an image a printer takes.
  tap(tile->qrButton());
  auto *qr = awaitSheet<TableQrSheet>(owner);
  ASSERT_TRUE(qr);
  ASSERT_TRUE(waitUntil([&] { return qr->link().has_value(); }, patience()));
  EXPECT_TRUE(qr->link()->contains(tile->table().qrCode()));
  tap(qr->shareButton());
  const QString file = ownerDownloads.filePath(qrFileName(kTableName));
  ASSERT_TRUE(waitUntil([&] { return QFile::exists(file) && !qr->isBusy(); }, patience()));
  EXPECT_EQ(QImage(file).size(), QSize(1024, 1024));
  dismissSheet(owner);
  ASSERT_TRUE(sheetsClosed(owner));
}

void ManagerDayFixture::addCategoryAndProduct(ClientWindow &owner) {
  const QString photo = photos.filePath(QStringLiteral("baklava.png"));
  writePhoto(photo);
  OverlayLayer::of(owner.window()).setFileDialogs(std::make_unique<PickedPhotoDialogs>(photo));
  openTab(owner, AppRoute::MenuRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *menu = owner.tab<MenuScreen>(AppRoute::MenuRoute);
  ASSERT_TRUE(menu);
  // Every list in, so no later arrival rebuilds the page under a tap.
  ASSERT_TRUE(waitUntil(
      [&] {
        return !menu->tiles().isEmpty() && !menu->sectionIds().isEmpty() &&
               owner.client().scope().read<MenuAdminNotifier>().value().hasValue();
      },
      patience()));

  tap(menu->addCategoryButton());
  auto *category = awaitSheet<CategoryEditorSheet>(owner);
  ASSERT_TRUE(category);
  ASSERT_GT(category->emojiPicker()->tiles().size(), 3);
  EmojiTile *emoji = category->emojiPicker()->tiles()[3];
  made.categoryIcon = emoji->emoji();
  tap(emoji);
  typeInto(category->nameField(), kCategoryName);
  qsizetype toasts = owner.toasts().size();
  tap(category->saveButton());
  ASSERT_TRUE(waitForToast(owner, toasts, TextKey(u"common.saved")));
  ASSERT_TRUE(sheetsClosed(owner));
  const CategoryRecord &saved = demoOf(*server).categories.back();
  ASSERT_EQ(saved.name, kCategoryName);
  EXPECT_EQ(saved.icon, made.categoryIcon);
  made.categoryId = saved.id;
  ASSERT_TRUE(waitUntil([&] { return menu->sectionIds().contains(made.categoryId); }, patience()));

  // The new product joins the new category, with a picture.
  tap(menu->addProductButton());
  auto *product = awaitSheet<ProductEditorSheet>(owner);
  ASSERT_TRUE(product);
  EXPECT_EQ(product->categoryId(), made.categoryId) << "the page proposes the newest category";
  tap(product->photoTile()->pickButton());
  ASSERT_TRUE(waitUntil([&] { return product->photoTile()->hasPicture(); }));
  typeInto(product->nameField(), kProductName);
  typeInto(product->priceField(), QStringLiteral("85"));
  toasts = owner.toasts().size();
  tap(product->saveButton());
  ASSERT_TRUE(waitForToast(owner, toasts, TextKey(u"common.saved")));
  ASSERT_TRUE(sheetsClosed(owner));
  const ProductRecord &created = demoOf(*server).products.back();
  ASSERT_EQ(created.name, kProductName);
  EXPECT_EQ(created.categoryId, made.categoryId);
  EXPECT_EQ(created.price, 8500);
  EXPECT_FALSE(created.imageUrl.isEmpty()) << "the picture was not stored";
  made.productId = created.id;
}

void ManagerDayFixture::setBranchPrice(ClientWindow &owner) {
  auto *menu = owner.tab<MenuScreen>(AppRoute::MenuRoute);
  ASSERT_TRUE(menu);
  // Found through the page's search, as a user finds one product among many.
  typeInto(menu->searchField(), QStringLiteral("Baklava"));
  MenuProductTile *tile = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        tile = menu->tileFor(made.productId);
        return tile && tile->isVisible() && !tile->size().isEmpty();
      },
      patience()));
  tap(tile->priceTag());
  auto *sheet = awaitSheet<BranchPriceSheet>(owner);
  ASSERT_TRUE(sheet);
  typeInto(sheet->priceField(), QStringLiteral("90"));
  const qsizetype toasts = owner.toasts().size();
  tap(sheet->saveButton());
  ASSERT_TRUE(waitForToast(owner, toasts, TextKey(u"common.saved")));
  const ProductRecord *product = demoOf(*server).product(made.productId);
  ASSERT_TRUE(product);
  EXPECT_EQ(product->offers.value(kBranch).priceOverride, std::optional<qint64>(9000));
  typeInto(menu->searchField(), QString());
}

void ManagerDayFixture::setBillRules(ClientWindow &owner) {
  openFromProfile(owner, AppRoute::BusinessSettingsRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *screen = owner.top<BusinessSettingsScreen>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(waitUntil(
      [&] {
        auto *service = owner.find<GlassTextField>(QStringLiteral("rule-service"));
        return service && service->text() == QStringLiteral("0") && !screen->isBusy();
      },
      patience()))
      << "the saved rules never seeded the form";
  typeInto(owner.find<GlassTextField>(QStringLiteral("rule-service")), QStringLiteral("10"));
  typeInto(owner.find<GlassTextField>(QStringLiteral("new-reason")), kReason);
  tap(owner.find(QStringLiteral("add-reason")));
  const qsizetype toasts = owner.toasts().size();
  tap(owner.find(QStringLiteral("save-rules")));
  ASSERT_TRUE(waitForToast(owner, toasts, TextKey(u"common.saved")));
  const BillRules &rules = demoOf(*server).rules.bills;
  EXPECT_EQ(rules.servicePct, 10);
  EXPECT_TRUE(rules.reasons.contains(kReason)) << rules.reasons.join(u',').toStdString();
}

void ManagerDayFixture::inviteWaiter(ClientWindow &owner) {
  openFromProfile(owner, AppRoute::StaffRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *screen = owner.top<StaffScreen>();
  ASSERT_TRUE(screen);
  ASSERT_TRUE(waitUntil([&] { return !screen->cards().isEmpty(); }, patience()));
  tap(screen->addAction());
  auto *form = awaitSheet<NewStaffSheet>(owner);
  ASSERT_TRUE(form);
  typeInto(form->nameField(), kWaiterName);
  typeInto(form->emailField(), kWaiterEmail);
  // A waiter's own role may only take orders; the one who closes bills is given that right.
  ASSERT_TRUE(form->roleChoice());
  const QList<Pressable *> roles = form->roleChoice()->findChildren<Pressable *>();
  for (Pressable *cell : roles) {
    if (form->role() == Role::custom) break;
    tap(cell);
  }
  ASSERT_EQ(form->role(), Role::custom);
  ASSERT_TRUE(waitUntil([&] { return form->permissionSection()->isVisible(); }));
  for (const Permission right : {Permission::floor, Permission::billsClose})
    if (!form->permissions().contains(right)) tap(form->permissionEditor()->row(right));
  EXPECT_EQ(form->permissions(), (QList<Permission>{Permission::floor, Permission::billsClose}));
  EXPECT_EQ(form->branchIds(), QList<QString>{kBranch});
  ASSERT_TRUE(form->branchChecklist());
  EXPECT_EQ(form->branchChecklist()->chips().size(), 3) << "the morning's branch is offered";
  const qsizetype toasts = owner.toasts().size();
  tap(form->createButton());
  auto *credentials = awaitSheet<StaffCredentialsSheet>(owner, patience());
  ASSERT_TRUE(credentials);
  EXPECT_TRUE(toastSince(owner, toasts, TextKey(u"staff.created"),
                         {{QStringLiteral("name"), kWaiterName}}));
  tap(credentials->copyPasswordButton());
  made.temporaryPassword = QGuiApplication::clipboard()->text();
  ASSERT_GE(made.temporaryPassword.size(), 8);
  tap(credentials->doneButton());
  ASSERT_TRUE(sheetsClosed(owner));
  ASSERT_TRUE(waitUntil(
      [&] {
        for (StaffMemberCard *card : screen->cards())
          if (card->member().email() == kWaiterEmail) made.waiterId = card->member().id();
        return !made.waiterId.isEmpty();
      },
      patience()))
      << "the new waiter is not listed";
}

ClientWindow &ManagerDayFixture::waiterSignsInForTheFirstTime() {
  ClientWindow &waiter = openLogin();
  EXPECT_TRUE(waitUntil([&] { return waiter.top<LoginScreen>() != nullptr; }));
  LoginScreen *login = waiter.top<LoginScreen>();
  if (!login) return waiter;
  QTest::keyClicks(login->tenantField()->input(), QStringLiteral("demo"));
  QTest::keyClicks(login->emailField()->input(), kWaiterEmail);
  QTest::keyClicks(login->passwordField()->input(), made.temporaryPassword);
  tap(login->submitButton());
  EXPECT_TRUE(waitUntil(
      [&] { return waiter.router().topRoute() == AppRoute::ChangePasswordRoute; }, patience()))
      << "the temporary password must be changed first";
  auto *change = waiter.top<ChangePasswordScreen>();
  if (!change) return waiter;
  if (change->currentField()->text().isEmpty())
    QTest::keyClicks(change->currentField()->input(), made.temporaryPassword);
  QTest::keyClicks(change->newField()->input(), kWaiterPassword);
  QTest::keyClicks(change->repeatField()->input(), kWaiterPassword);
  EXPECT_TRUE(change->canSubmit());
  tap(change->submitButton());
  EXPECT_TRUE(waitUntil(
      [&] { return waiter.router().stack() == QList<AppRoute>{AppRoute::HomeShellRoute}; },
      patience()))
      << "the new waiter did not reach the shell";
  EXPECT_TRUE(waitUntil([&] { return waiter.shell() != nullptr; }));
  if (!HasFailure()) waiter.client().followSession();
  return waiter;
}

void ManagerDayFixture::takeOrder(ClientWindow &waiter, ClientWindow &kitchen) {
  ASSERT_TRUE(waitUntil(
      [&] {
        FloorTableTile *tile = tileOf(waiter, made.tableId);
        return tile && tile->fields().status == TableState::free;
      },
      patience()))
      << "the new table is on the waiter's floor, free";
  ASSERT_TRUE(waitUntil(
      [&] {
        auto *board = kitchen.tab<KitchenScreen>(AppRoute::KitchenRoute);
        return board && board->emptyState();
      },
      patience()))
      << "the kitchen's board starts empty";
  tap(tileOf(waiter, made.tableId));
  ASSERT_EQ(waiter.router().topRoute(), AppRoute::OrderRoute);
  auto *order = waiter.top<OrderScreen>();
  ASSERT_TRUE(order);
  ASSERT_TRUE(waitUntil([&] { return order->tileFor(made.productId) != nullptr; }, patience()))
      << "the new product is on the waiter's menu";
  // The owner's picture and the branch's price reach the waiter's menu.
  const ProductTile::Fields shown = order->tileFor(made.productId)->fields();
  EXPECT_EQ(shown.name, kProductName);
  EXPECT_EQ(shown.price, kBranchPrice);
  EXPECT_EQ(shown.imageUrl, std::optional<QString>(demoOf(*server).product(made.productId)->imageUrl));
  for (int i = 0; i < 2; ++i) tap(order->tileFor(made.productId));
  EXPECT_EQ(order->cart().value().count(), 2);
  EXPECT_EQ(order->cartPanel()->totalText()->amount(), kSubtotal) << "the branch's price";

  if (GetParam().loseOrderAnswer) {
    // Every attempt dropped, Qt's own resend included; cleared before the waiter tries again.
    faults().dropAfterCommit("POST", QStringLiteral("/tables/*/orders"), -1);
    tap(order->cartPanel()->sendButton());
    ASSERT_TRUE(waitUntil(
        [&] { return waiter.toastShown(waiter.text(TextKey(u"order.retry_offline"))); }, 30s));
    EXPECT_EQ(order->cart().value().count(), 2) << "the unconfirmed lines stay in the cart";
    faults().clear();
    slowTheWire();
  }
  const qsizetype toasts = waiter.toasts().size();
  tap(order->cartPanel()->sendButton());
  ASSERT_TRUE(waitForToast(waiter, toasts, TextKey(u"order.sent")));
  EXPECT_EQ(order->cart().value().count(), 0);
  ASSERT_TRUE(waitUntil([&] { return ticketOf(kitchen, kTableName) != nullptr; }, patience()))
      << "the kitchen's board shows the order";
  EXPECT_TRUE(waitUntil([&] { return kitchen.client().chimes() == 1; }, patience()));
  tap(order->viewBillButton());
  ASSERT_EQ(waiter.router().topRoute(), AppRoute::BillRoute);
}

void ManagerDayFixture::moveThroughTheKitchen(ClientWindow &kitchen, ClientWindow &waiter) {
  KitchenTicketCard *card = ticketOf(kitchen, kTableName);
  ASSERT_TRUE(card);
  tap(card->startButton() ? static_cast<QWidget *>(card->startButton())
                          : card->startIconButton());
  ASSERT_TRUE(waitUntil(
      [&] {
        KitchenTicketCard *now = ticketOf(kitchen, kTableName);
        return now && now->allReadyButton() && now->allReadyButton()->isTapEnabled();
      },
      patience()));
  const qsizetype chimes = waiter.client().chimes();
  const QString readyNotice =
      waiter
          .text(TextKey(u"kitchen.ready_toast"),
                {{QStringLiteral("items"), QStringLiteral("2× ") + kProductName},
                 {QStringLiteral("table"), kTableName}})
          .trimmed();
  tap(ticketOf(kitchen, kTableName)->allReadyButton());
  EXPECT_TRUE(waitUntil([&] { return waiter.client().chimes() == chimes + 1; }, patience()))
      << "the waiter hears that the order is ready";
  EXPECT_TRUE(waitUntil([&] { return waiter.toastShown(readyNotice); }, patience()))
      << "expected " << readyNotice.toStdString() << "; shown "
      << waiter.toasts().join(QStringLiteral(" | ")).toStdString();
  ASSERT_TRUE(waitUntil(
      [&] {
        KitchenTicketCard *now = ticketOf(kitchen, kTableName);
        return now && now->servedButton();
      },
      patience()));
  tap(ticketOf(kitchen, kTableName)->servedButton());
  EXPECT_TRUE(waitUntil([&] { return ticketOf(kitchen, kTableName) == nullptr; }, patience()))
      << "served tickets leave the board";
}

void ManagerDayFixture::closeWithSplit(ClientWindow &waiter) {
  auto *bill = waiter.top<BillScreen>();
  ASSERT_TRUE(bill);
  ASSERT_TRUE(waitUntil(
      [&] { return bill->paymentPanel() && bill->paymentPanel()->draft().due == kTotal; },
      patience()))
      << "the bill is due with its service charge";
  EXPECT_TRUE(waiter.client()
                  .scope()
                  .read<BusinessSettingsNotifier>()
                  .settings()
                  .bills()
                  .reasons()
                  .contains(kReason))
      << "the owner's new reason is offered on the waiter's bill";
  const std::optional<Bill> held = waiter.client().bill(made.tableId).heldBill();
  ASSERT_TRUE(held);
  made.sessionId = held->id();
  choosePaymentOption(waiter, QStringLiteral("split"));
  ASSERT_FALSE(HasFatalFailure());
  addSplitLine(waiter, "cash", QStringLiteral("100"));
  addSplitLine(waiter, "card", QString());
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(waiter.top<BillScreen>()->paymentPanel()->splitLines(),
            (QList<Payment>{Payment({QStringLiteral("cash"), kCash, {}, {}}),
                            Payment({QStringLiteral("card"), kTotal - kCash, {}, {}})}));
  if (GetParam().refuseAccessOnce)
    faults().failNext("POST", QStringLiteral("/sessions/*/close"), 401,
                      QStringLiteral("unauthorized"));
  const qsizetype toasts = waiter.toasts().size();
  tap(waiter.find(QStringLiteral("close-bill")));
  ASSERT_TRUE(waitForToast(waiter, toasts, TextKey(u"bill.closed")));
  EXPECT_TRUE(waitUntil([&] {
    return waiter.router().stack() == QList<AppRoute>{AppRoute::HomeShellRoute};
  })) << "closing returns to the floor";

  const Json closed = sessionOnServer(made.sessionId);
  EXPECT_EQ(closed["status"], "closed");
  EXPECT_EQ(closed["order_count"], 1) << "one order, however often it was sent";
  EXPECT_EQ(closed["total"], kTotal);
  std::vector<std::pair<std::string, qint64>> payments;
  for (const Json &payment : closed.value("payments", Json::array()))
    payments.emplace_back(payment.value("method", ""), payment.value("amount", qint64(0)));
  EXPECT_EQ(payments, (std::vector<std::pair<std::string, qint64>>{{"cash", kCash},
                                                                    {"card", kTotal - kCash}}));
  qint64 baklavas = 0;
  for (const Json &item : closed.value("items", Json::array()))
    if (item.value("product_id", "") == made.productId.toStdString())
      baklavas += item.value("quantity", qint64(0));
  EXPECT_EQ(baklavas, 2);
}

void ManagerDayFixture::readReports(ClientWindow &manager, qint64 revenueBefore) {
  openTab(manager, AppRoute::ReportsRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *reports = manager.tab<ReportsScreen>(AppRoute::ReportsRoute);
  ASSERT_TRUE(reports);
  const Translations &translations = manager.client().scope().read<Translations>();
  const QString revenue = reportMoney(translations, revenueBefore + kTotal, QStringLiteral("TRY"));
  ASSERT_TRUE(waitUntil([&] { return textsShown(reports).contains(revenue); }, patience()))
      << "today's revenue " << revenue.toStdString() << " is not shown";
  QStringList ranked;
  for (const ReportRankedRows *rows : reports->findChildren<ReportRankedRows *>())
    for (const ReportRankedRow &row : rows->rows()) ranked << row.name;
  EXPECT_TRUE(ranked.contains(kProductName)) << "products: " << ranked.join(u',').toStdString();
  EXPECT_TRUE(ranked.contains(kWaiterName)) << "staff: " << ranked.join(u',').toStdString();
  auto *heatmap = reports->findChild<BusiestHoursHeatmap *>();
  ASSERT_TRUE(heatmap);
  const QDateTime closedAt = demoOf(*server).session(made.sessionId)->closedAt.toLocalTime();
  EXPECT_TRUE(heatmap->model().cells.contains({closedAt.date().dayOfWeek(), closedAt.time().hour()}))
      << "the hour of the close is not in the heat map";
}

void ManagerDayFixture::exportTheDay(ClientWindow &manager) {
  auto *reports = manager.tab<ReportsScreen>(AppRoute::ReportsRoute);
  ASSERT_TRUE(reports);
  const QDir downloads(managerDownloads.path());
  struct Kind {
    const char *button;
    const char *suffix;
    QByteArray magic;
  };
  for (const Kind &kind : {Kind{"z", ".pdf", "%PDF"}, Kind{"excel", ".xlsx", "PK"}}) {
    ASSERT_TRUE(waitUntil(
        [&] {
          return reports->downloadButton() && reports->downloadButton()->isTapEnabled() &&
                 reports->downloadButton()->isVisible();
        },
        patience()));
    const qsizetype files = downloads.entryList(QDir::Files).size();
    tap(reports->downloadButton());
    QWidget *sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      sheet = topSheet(manager);
      return sheet && sheet->findChild<GlassButton *>(QStringLiteral("export-") + kind.button);
    }));
    auto *button = sheet->findChild<GlassButton *>(QStringLiteral("export-") + kind.button);
    ASSERT_TRUE(button->isTapEnabled()) << kind.button << " is offered for one day";
    const qsizetype toasts = manager.toasts().size();
    tap(button);
    ASSERT_TRUE(waitUntil([&] { return downloads.entryList(QDir::Files).size() == files + 1; },
                          20s))
        << kind.button << " was not saved";
    QString saved;
    for (const QString &name : downloads.entryList(QDir::Files))
      if (name.endsWith(QLatin1String(kind.suffix))) saved = downloads.filePath(name);
    ASSERT_FALSE(saved.isEmpty()) << kind.suffix;
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(8).startsWith(kind.magic)) << saved.toStdString();
    EXPECT_TRUE(waitForToast(manager, toasts, TextKey(u"reports.saved_to"),
                             {{QStringLiteral("path"), QDir::toNativeSeparators(saved)}}));
  }
}

void ManagerDayFixture::findAndReopenTheBill(ClientWindow &manager, ClientWindow &owner) {
  const auto rowOf = [this](HistoryScreen *screen) -> HistoryRow * {
    for (HistoryRow *row : screen->rows())
      if (row->entry().bill().id() == made.sessionId) return row;
    return nullptr;
  };
  // The manager finds the bill; reopening is the owner's right.
  openFromProfile(manager, AppRoute::HistoryRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *history = manager.top<HistoryScreen>();
  ASSERT_TRUE(history);
  ASSERT_TRUE(waitUntil([&] { return rowOf(history) != nullptr; }, patience()))
      << "the bill is not in the manager's history";
  tap(rowOf(history));
  auto *detail = awaitSheet<HistoryDetailSheet>(manager);
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->statusText(), manager.text(TextKey(u"history.status_closed")));
  EXPECT_EQ(detail->reopenForm(), nullptr);
  dismissSheet(manager);
  ASSERT_TRUE(sheetsClosed(manager));

  openFromProfile(owner, AppRoute::HistoryRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *ownHistory = owner.top<HistoryScreen>();
  ASSERT_TRUE(ownHistory);
  ASSERT_TRUE(waitUntil([&] { return rowOf(ownHistory) != nullptr; }, patience()));
  tap(rowOf(ownHistory));
  ASSERT_TRUE(waitUntil([&] {
    auto *sheet = awaitSheet<HistoryDetailSheet>(owner);
    return sheet && sheet->reopenForm();
  }));
  ReopenBillForm *form = awaitSheet<HistoryDetailSheet>(owner)->reopenForm();
  tap(form->button());
  ASSERT_TRUE(form->isReasonShown());
  QTest::keyClicks(form->reasonField()->input(), QStringLiteral("Wrong split"));
  const qsizetype toasts = owner.toasts().size();
  tap(form->button());
  ASSERT_TRUE(waitForToast(owner, toasts, TextKey(u"bill.reopened")));
  EXPECT_EQ(sessionOnServer(made.sessionId)["status"], "open");
}

void ManagerDayFixture::readTheActivityLog(ClientWindow &manager) {
  openFromProfile(manager, AppRoute::ActivityRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *activity = manager.top<ActivityScreen>();
  ASSERT_TRUE(activity);
  const std::map<QString, int> expected = {
      {QStringLiteral("table.created"), 1},  {QStringLiteral("product.created"), 1},
      {QStringLiteral("staff.created"), 1},  {QStringLiteral("order.created"), 1},
      {QStringLiteral("session.closed"), 1}, {QStringLiteral("session.reopened"), 1}};
  std::map<QString, int> shown;
  const bool complete = waitUntil(
      [&] {
        shown.clear();
        for (ActivityEntryCard *card : activity->cards())
          if (expected.contains(card->entry().action())) ++shown[card->entry().action()];
        return shown == expected;
      },
      patience());
  // Each entry names who acted, in the words of the log.
  for (ActivityEntryCard *card : activity->cards()) {
    const QString &action = card->entry().action();
    if (!expected.contains(action)) continue;
    const bool byWaiter = action == QLatin1String("order.created") ||
                          action == QLatin1String("session.closed");
    EXPECT_EQ(card->entry().actorId(),
              std::optional<QString>(byWaiter ? made.waiterId : QStringLiteral("u-owner")))
        << action.toStdString();
    const QString title = manager.text(
        TextKey::composed(QStringLiteral("activity.actions.") + QString(action).replace(u'.', u'_')));
    EXPECT_TRUE(card->titleText().startsWith(title)) << card->titleText().toStdString();
  }
  EXPECT_TRUE(complete) << [&] {
    std::string counts;
    for (const auto &[action, count] : shown)
      counts += action.toStdString() + "×" + std::to_string(count) + " ";
    return counts;
  }();
}

void ManagerDayFixture::answerAReview(ClientWindow &manager) {
  openFromProfile(manager, AppRoute::ReviewsRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *reviews = manager.top<ReviewsScreen>();
  ASSERT_TRUE(reviews);
  ReviewCard *card = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        card = nullptr;
        if (!reviews->isSettled()) return false;
        for (ReviewCard *each : reviews->cards())
          if (!card && each->replyButton()) card = each;
        return card != nullptr;
      },
      patience()))
      << "no review waits for an answer";
  const QString reviewId = card->review().id();
  tap(card->replyButton());
  auto *sheet = awaitSheet<ReplySheet>(manager);
  ASSERT_TRUE(sheet);
  QTest::keyClicks(sheet->field(), kReply);
  const qsizetype toasts = manager.toasts().size();
  tap(sheet->saveButton());
  ASSERT_TRUE(waitForToast(manager, toasts, TextKey(u"reviews.reply_saved")));
  std::optional<QString> stored;
  for (const GuestReviewRecord &review : server->reviews().of(QStringLiteral("t-demo")))
    if (review.id == reviewId) stored = review.replyText;
  EXPECT_EQ(stored, kReply);
  EXPECT_TRUE(waitUntil(
      [&] {
        ReviewCard *now = reviews->cardOf(reviewId);
        return now && now->replyText() && now->replyText()->text() == kReply;
      },
      patience()));
}

void ManagerDayFixture::disableWaiter(ClientWindow &owner, ClientWindow &waiter) {
  openFromProfile(owner, AppRoute::StaffRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *screen = owner.top<StaffScreen>();
  ASSERT_TRUE(screen);
  StaffMemberCard *card = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        card = nullptr;
        for (StaffMemberCard *each : screen->cards())
          if (each->member().email() == kWaiterEmail) card = each;
        return card != nullptr;
      },
      patience()));
  tap(card);
  auto *sheet = awaitSheet<StaffMemberSheet>(owner);
  ASSERT_TRUE(sheet);
  tap(sheet->activeSwitch());
  ASSERT_FALSE(sheet->isActive());
  const qsizetype toasts = owner.toasts().size();
  tap(sheet->saveButton());
  ASSERT_TRUE(waitForToast(owner, toasts, TextKey(u"common.saved")));
  ASSERT_TRUE(waitUntil([&] { return waiter.client().everSignedOut(); }, patience()))
      << "the disabled waiter is still signed in";
  const auto *out = std::get_if<AuthSignedOut>(&waiter.client().auth().value());
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->notice(), QStringLiteral("access_revoked"));
  ASSERT_TRUE(waitUntil([&] { return waiter.top<LoginScreen>() != nullptr; }))
      << "the waiter's window is back at the sign-in";
  EXPECT_EQ(waiter.top<LoginScreen>()->errorText(),
            std::optional<QString>(waiter.text(TextKey(u"auth.notice.access_revoked"))))
      << "and says why";
}

}  // namespace e2e_testing
