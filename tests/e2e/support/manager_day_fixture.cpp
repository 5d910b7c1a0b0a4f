/*
 * Prepares the venue through the owner's window and brings the new waiter to the home shell, while
 * collecting in `made` the ids and the temporary password that later steps need. The order of
 * calls is fixed by that data: the branch comes before the invitation, which counts three
 * branches, the product before its branch price, and the invitation before the first sign-in. The
 * patience and toast helpers here are shared by the service and evening steps as well. Most
 * results are checked twice, once as the window shows them and once in the server's tables.
 */
#include "manager_day_fixture.h"

#include "design/emoji_picker.h"
#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/glass_text_field.h"
#include "design/overlay_layer.h"
#include "design/pressable.h"
#include "design/search_field.h"
#include "design/segmented_control.h"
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
#include "manager_day_names.h"
#include "picked_photo_dialogs.h"
#include "printers.h"
#include "run_task.h"
#include "window_steps.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

using namespace std::chrono_literals;
using namespace e2e_testing::day;
using testing_support::waitUntil;

namespace e2e_testing {

namespace {

// One flat colour is enough, because the steps check only that a picture was picked and stored. An
// assertion that fails here leaves just this helper; the caller goes on with the failure recorded.
void writePhoto(const QString &path) {
  QImage image(96, 96, QImage::Format_RGB32);
  image.fill(QColor(0x2e, 0x7d, 0x32));
  ASSERT_TRUE(image.save(path, "PNG"));
}

}  // namespace

// A temporary folder can fail to be created, so all three are checked before a step relies on
// them.
void ManagerDayFixture::SetUp() {
  RestaurantFixture::SetUp();
  ASSERT_TRUE(ownerDownloads.isValid() && managerDownloads.isValid() && photos.isValid());
}

// On a slow wire every fifth request is held for a second: a wait that spans twenty requests gains
// about four seconds, which would nearly use up the ordinary five.
std::chrono::milliseconds ManagerDayFixture::patience() const {
  return GetParam().slow ? 20s : 5s;
}

// Does nothing on the other wires. It has to be called again after the faults are cleared, since
// clearing removes the delay too.
void ManagerDayFixture::slowTheWire() {
  if (GetParam().slow) faults().delayEvery("*", QStringLiteral("/**"), 5, 1s);
}

// `from` is a count used as an index: with 3 toasts shown before, the search starts at the fourth.
// This matters because several steps end in the same "common.saved" text. The whole text must
// match, arguments included, and with no new toast the answer is false.
bool ManagerDayFixture::toastSince(const ClientWindow &window, qsizetype from, const TextKey &key,
                                   const TextArgs &args) {
  return window.toasts().mid(from).contains(window.text(key, args));
}

// Reports the failure itself, together with the toasts that did appear, and also returns false, so
// a caller can wrap it in an assertion and stop. `from` must be counted before the tap that causes
// the toast; counted later, it could already include it.
bool ManagerDayFixture::waitForToast(const ClientWindow &window, qsizetype from, const TextKey &key,
                                     const TextArgs &args) {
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
  // The venue starts with two branches, and waiting for both makes the later count of three mean
  // that exactly one was added.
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
  // The server chooses the id, so the new branch is recognised by its name. If no card bears it,
  // the id stays empty and the assertion below stops the step.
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
  // The table must stand in `kBranch`, because the price override and the waiter's access are set
  // for that same branch later on.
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
        // Looked up anew at each poll, and accepted only when the list has grown by exactly one,
        // so a table listed twice does not pass.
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
  // The sheet can open before its link is known; the link must be there before it is compared and
  // shared.
  ASSERT_TRUE(waitUntil([&] { return qr->link().has_value(); }, patience()));
  EXPECT_TRUE(qr->link()->contains(tile->table().qrCode()));
  tap(qr->shareButton());
  const QString file = ownerDownloads.filePath(qrFileName(kTableName));
  // The file may exist before it is completely written, so the sheet must also have stopped being
  // busy before the image is read. An unreadable image would measure 0 by 0 and fail the size
  // check.
  ASSERT_TRUE(waitUntil([&] { return QFile::exists(file) && !qr->isBusy(); }, patience()));
  EXPECT_EQ(QImage(file).size(), QSize(1024, 1024));
  dismissSheet(owner);
  ASSERT_TRUE(sheetsClosed(owner));
}

void ManagerDayFixture::addCategoryAndProduct(ClientWindow &owner) {
  const QString photo = photos.filePath(QStringLiteral("baklava.png"));
  writePhoto(photo);
  // Put in place before the picture is picked, so that the pick button receives this path and no
  // dialog waits for a person.
  OverlayLayer::of(owner.window()).setFileDialogs(std::make_unique<PickedPhotoDialogs>(photo));
  openTab(owner, AppRoute::MenuRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *menu = owner.tab<MenuScreen>(AppRoute::MenuRoute);
  ASSERT_TRUE(menu);
  // Every list in, so no later arrival rebuilds the page under a tap.
  ASSERT_TRUE(waitUntil(
      [&] {
        return !menu->tiles().isEmpty() && !menu->sectionIds().isEmpty() &&
               owner.client().stateScope().read<MenuAdminNotifier>().value().hasValue();
      },
      patience()));

  tap(menu->addCategoryButton());
  auto *category = awaitSheet<CategoryEditorSheet>(owner);
  ASSERT_TRUE(category);
  // Guards the index below: the fourth emoji is taken, so at least four must be there.
  ASSERT_GT(category->emojiPicker()->tiles().size(), 3);
  EmojiTile *emoji = category->emojiPicker()->tiles()[3];
  made.categoryIcon = emoji->emoji();
  tap(emoji);
  typeInto(category->nameField(), kCategoryName);
  qsizetype toasts = owner.toasts().size();
  tap(category->saveButton());
  ASSERT_TRUE(waitForToast(owner, toasts, TextKey(u"common.saved")));
  ASSERT_TRUE(sheetsClosed(owner));
  // A new category is expected at the end of the server's list; the name check confirms that the
  // last record is the one just made before its id is kept.
  const CategoryRecord &saved = demoOf(*server).categories.back();
  ASSERT_EQ(saved.name, kCategoryName);
  EXPECT_EQ(saved.icon, made.categoryIcon);
  made.categoryId = saved.id;
  // The page must know the new category before the product editor opens, as the editor is expected
  // to propose it.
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
  // Counted again, because both saves answer with the same text: with the old count, the
  // category's toast would satisfy the wait for the product.
  toasts = owner.toasts().size();
  tap(product->saveButton());
  ASSERT_TRUE(waitForToast(owner, toasts, TextKey(u"common.saved")));
  ASSERT_TRUE(sheetsClosed(owner));
  const ProductRecord &created = demoOf(*server).products.back();
  ASSERT_EQ(created.name, kProductName);
  EXPECT_EQ(created.categoryId, made.categoryId);
  // Prices are stored in hundredths, so the typed 85 becomes 8500.
  EXPECT_EQ(created.price, 8500);
  EXPECT_FALSE(created.imageUrl.isEmpty()) << "the picture was not stored";
  made.productId = created.id;
}

// Continues on the menu tab that `addCategoryAndProduct` opened, and needs its `made.productId`.
void ManagerDayFixture::setBranchPrice(ClientWindow &owner) {
  auto *menu = owner.tab<MenuScreen>(AppRoute::MenuRoute);
  ASSERT_TRUE(menu);
  // Found through the page's search, as a user finds one product among many.
  typeInto(menu->searchField(), QStringLiteral("Baklava"));
  MenuProductTile *tile = nullptr;
  // The search rearranges the page, so the tile is fetched at each poll and must be visible with a
  // real size before its price tag is tapped.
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
  // The typed 90 is stored as 9000 for this branch alone, beside the product's own 8500. It equals
  // `kBranchPrice`, from which the order and bill sums are worked out.
  EXPECT_EQ(product->offers.value(kBranch).priceOverride, std::optional<qint64>(9000));
  // Clears the search, so the filter does not stay on the page for later steps.
  typeInto(menu->searchField(), QString());
}

void ManagerDayFixture::setBillRules(ClientWindow &owner) {
  openFromProfile(owner, AppRoute::BusinessSettingsRoute);
  ASSERT_FALSE(HasFatalFailure());
  auto *screen = owner.top<BusinessSettingsScreen>();
  ASSERT_TRUE(screen);
  // The form is filled from the saved rules after it opens. Typing before the "0" arrives would
  // risk having the new value overwritten by the saved one.
  ASSERT_TRUE(waitUntil(
      [&] {
        auto *service = owner.find<GlassTextField>(QStringLiteral("rule-service"));
        return service && service->text() == QStringLiteral("0") && !screen->isBusy();
      },
      patience()))
      << "the saved rules never seeded the form";
  typeInto(owner.find<GlassTextField>(QStringLiteral("rule-service")), QStringLiteral("10"));
  typeInto(owner.find<GlassTextField>(QStringLiteral("new-reason")), kReason);
  // This only adds the reason to the form; the save below sends it along with the percentage. Ten
  // per cent of the later 18000 gives the 1800 of service in `kTotal`.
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
  // Taps the cells in turn until the custom role is chosen, so the step does not depend on their
  // order. The role is tested before each tap, and the assertion after the loop covers the last
  // one.
  for (Pressable *cell : roles) {
    if (form->role() == Role::custom) break;
    tap(cell);
  }
  ASSERT_EQ(form->role(), Role::custom);
  ASSERT_TRUE(waitUntil([&] { return form->permissionSection()->isVisible(); }));
  // A tap flips a right, so one that is already granted is left alone. The comparison that follows
  // wants just these two, in this order.
  for (const Permission right : {Permission::floor, Permission::billsClose})
    if (!form->permissions().contains(right)) tap(form->permissionEditor()->row(right));
  EXPECT_EQ(form->permissions(), (QList<Permission>{Permission::floor, Permission::billsClose}));
  EXPECT_EQ(form->branchIds(), QList<QString>{kBranch});
  ASSERT_TRUE(form->branchChecklist());
  EXPECT_EQ(form->branchChecklist()->chips().size(), 3) << "the morning's branch is offered";
  const qsizetype toasts = owner.toasts().size();
  tap(form->createButton());
  // The credentials come only after the server has created the account, hence the longer wait. The
  // toast is then checked without waiting: it must be there by the time the sheet is.
  auto *credentials = awaitSheet<StaffCredentialsSheet>(owner, patience());
  ASSERT_TRUE(credentials);
  EXPECT_TRUE(toastSince(owner, toasts, TextKey(u"staff.created"),
                         {{QStringLiteral("name"), kWaiterName}}));
  // The password is taken the way the owner would pass it on, through the clipboard, and kept for
  // the waiter's first sign-in.
  tap(credentials->copyPasswordButton());
  made.temporaryPassword = QGuiApplication::clipboard()->text();
  ASSERT_GE(made.temporaryPassword.size(), 8);
  tap(credentials->doneButton());
  ASSERT_TRUE(sheetsClosed(owner));
  ASSERT_TRUE(waitUntil(
      [&] {
        // The poll also stores the id, which the activity log later compares with the one who
        // acted.
        for (StaffMemberCard *card : screen->cards())
          if (card->member().email() == kWaiterEmail) made.waiterId = card->member().id();
        return !made.waiterId.isEmpty();
      },
      patience()))
      << "the new waiter is not listed";
}

// Returns a reference, so the fatal assertions, which need a void function, cannot be used.
// Failures are recorded with EXPECT, and where a missing screen would be dereferenced the window
// is returned early; the caller has to check for failures.
ClientWindow &ManagerDayFixture::waiterSignsInForTheFirstTime() {
  ClientWindow &waiter = openLogin();
  EXPECT_TRUE(waitUntil([&] { return waiter.top<LoginScreen>() != nullptr; }));
  LoginScreen *login = waiter.top<LoginScreen>();
  if (!login) return waiter;
  QTest::keyClicks(login->tenantField()->input(), QStringLiteral("demo"));
  QTest::keyClicks(login->emailField()->input(), kWaiterEmail);
  QTest::keyClicks(login->passwordField()->input(), made.temporaryPassword);
  tap(login->submitButton());
  EXPECT_TRUE(waitUntil([&] { return waiter.router().topRoute() == AppRoute::ChangePasswordRoute; },
                        patience()))
      << "the temporary password must be changed first";
  auto *change = waiter.top<ChangePasswordScreen>();
  if (!change) return waiter;
  // The field may already hold the password from the sign-in; typing it again would add to that
  // text and make it wrong.
  if (change->currentField()->text().isEmpty())
    QTest::keyClicks(change->currentField()->input(), made.temporaryPassword);
  QTest::keyClicks(change->newField()->input(), kWaiterPassword);
  QTest::keyClicks(change->repeatField()->input(), kWaiterPassword);
  EXPECT_TRUE(change->canSubmit());
  tap(change->submitButton());
  // The stack must hold the shell alone, so neither the sign-in nor the password page is left
  // beneath it.
  EXPECT_TRUE(waitUntil(
      [&] { return waiter.router().stack() == QList<AppRoute>{AppRoute::HomeShellRoute}; },
      patience()))
      << "the new waiter did not reach the shell";
  EXPECT_TRUE(waitUntil([&] { return waiter.shell() != nullptr; }));
  // Any failure so far in the test, even a non-fatal one from an earlier step, leaves the session
  // unfollowed.
  if (!HasFailure()) waiter.client().followSession();
  return waiter;
}

}  // namespace e2e_testing
