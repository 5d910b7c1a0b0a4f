/*
 * Drives the sheets opened from the staff page: the form for a new member, the credentials shown
 * after a creation or a reset, and the editor for an existing member. A case opens the page,
 * brings up a sheet by tapping, types and taps in it, then compares what the sheet shows with the
 * requests that were logged and the toasts that appeared. Faults and delays are set before the tap
 * that sends the request they are meant for. Because a closing sheet goes away asynchronously,
 * cases wait for an empty sheet slot before they open the next one.
 */
#include "app/app_router.h"
#include "core/auth/current_user_notifier.h"
#include "core/i18n/translations.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_icon_button.h"
#include "design/glass_text_field.h"
#include "design/segmented_control.h"
#include "design/toggle_switch.h"
#include "features/common/activity_actor_filter.h"
#include "features/branches/branches_notifier.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/staff/branch_checklist.h"
#include "features/staff/field_texts.h"
#include "features/staff/new_staff_sheet.h"
#include "features/staff/permission_editor.h"
#include "features/staff/staff_credentials_sheet.h"
#include "features/staff/staff_list_notifier.h"
#include "features/staff/staff_member_card.h"
#include "features/staff/staff_member_sheet.h"
#include "features/staff/staff_screen.h"
#include "printers.h"
#include "run_task.h"
#include "screen_check.h"
#include "staff_screen_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QTextEdit>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// Adds shortcuts that tap the way to a sheet and wait for it; a null result means it did not come
// up.
class StaffSheetsTest : public staff_testing::StaffScreenFixture {
 protected:
  NewStaffSheet *openNewForm(StaffScreen *screen) {
    tap(screen->addAction());
    return awaitSheet<NewStaffSheet>("newStaffSheet");
  }
  StaffMemberSheet *openEditor(StaffScreen *screen, const char *email) {
    openCard(screen, QString::fromLatin1(email));
    return awaitSheet<StaffMemberSheet>("staffMemberSheet");
  }
  StaffCredentialsSheet *credentials() {
    return awaitSheet<StaffCredentialsSheet>("staffCredentialsSheet");
  }
  // A segment is found as the control's Pressable child at that index, so the index follows the
  // order of the roles offered and shifts when a user is offered fewer.
  void tapSegment(SegmentedControl *control, int index) {
    const QList<Pressable *> cells = control->findChildren<Pressable *>();
    ASSERT_GT(cells.size(), index);
    tap(cells[index]);
  }
  // Counts the Pressable children, one for each choice offered.
  int segments(SegmentedControl *control) {
    return int(control->findChildren<Pressable *>().size());
  }
  void tapRow(PermissionEditor *editor, Permission p) { tap(editor->row(p)); }
  // Whether any text shown in the window holds `secret`.
  bool shownAnywhere(const QString &secret) {
    // Searches labels and text edits, hidden ones included, since findChildren does not look at
    // visibility. A password left behind in a hidden label would therefore still be found.
    for (QLabel *label : window->findChildren<QLabel *>())
      if (label->text().contains(secret)) return true;
    for (QTextEdit *edit : window->findChildren<QTextEdit *>())
      if (edit->toPlainText().contains(secret)) return true;
    return false;
  }
};

TEST_F(StaffSheetsTest, TheFormChecksAsYouTypeAndSendsACustomRoleNormalised) {
  StaffScreen *screen = open();
  NewStaffSheet *form = openNewForm(screen);
  ASSERT_TRUE(form);
  ASSERT_TRUE(form->roleChoice());
  EXPECT_EQ(segments(form->roleChoice()), 4);  // manager, custom, waiter, kitchen
  EXPECT_EQ(form->roleChoice()->selected(), QStringLiteral("waiter"));
  EXPECT_EQ(form->branchIds(), QList<QString>{"b-hall"});  // the selected branch
  // The rights matter for a custom role alone, so the section stays hidden while waiter is chosen.
  EXPECT_FALSE(form->permissionSection()->isVisible());
  EXPECT_EQ(form->roleHint()->text(), text(u"staff.role_hint_waiter"));

  // Each of these characters takes two UTF-16 units, so 121 of them are 242 units and 120 are 240.
  // The limit is 120 characters; a check on QString::size() would refuse the 120 that must pass.
  const std::u32string astral(121, U'\U0001F600');
  form->nameField()->input()->setText(QString::fromUcs4(astral.data(), 121));
  EXPECT_TRUE(form->nameNote()->isVisible());
  EXPECT_FALSE(form->createButton()->isTapEnabled());
  form->nameField()->input()->setText(QString::fromUcs4(astral.data(), 120));
  EXPECT_FALSE(form->nameNote()->isVisible());
  // A blank name brings up no note, so the form does not scold a user who has not got that far.
  type(form->nameField(), QStringLiteral("   "));
  EXPECT_FALSE(form->nameNote()->isVisible());
  // An address whose domain has no dot is refused while typing; clearing the field brings back the
  // neutral hint, because an empty address is not reported as an error.
  type(form->emailField(), QStringLiteral("ayla@demo"));
  EXPECT_TRUE(form->emailNote()->isError());
  EXPECT_EQ(form->emailNote()->text(), text(u"staff.errors.invalid_email"));
  EXPECT_FALSE(form->createButton()->isTapEnabled());
  type(form->emailField(), QString());
  EXPECT_EQ(form->emailNote()->text(), text(u"staff.email_hint"));
  EXPECT_FALSE(form->emailNote()->isError());

  // The spaces around the name are deliberate: the field keeps them, and the request further down
  // must carry the name without them.
  type(form->nameField(), QStringLiteral(" Ayla Yılmaz "));
  type(form->emailField(), QStringLiteral("ayla@demo.example"));
  EXPECT_TRUE(form->createButton()->isTapEnabled());
  // The hall was the one branch selected, so this tap leaves none, which shows the note and blocks
  // creation.
  tap(form->branchChecklist()->chips()[0]);
  EXPECT_TRUE(form->branchesNote()->isVisible());
  EXPECT_FALSE(form->createButton()->isTapEnabled());
  tap(form->branchChecklist()->chips()[1]);
  tap(form->branchChecklist()->chips()[0]);
  // The order is that in which the branches were ticked, terrace first, and it is the order sent
  // to the server.
  EXPECT_EQ(form->branchIds(), (QList<QString>{"b-terrace", "b-hall"}));

  // Index 1 is custom, after manager at 0.
  tapSegment(form->roleChoice(), 1);
  EXPECT_EQ(form->role(), Role::custom);
  ASSERT_TRUE(waitUntil([&] { return form->permissionSection()->isVisible(); }));
  EXPECT_FALSE(form->createButton()->isTapEnabled());  // a custom role needs a right
  // Reopening bills needs floor and billsClose, so one tap yields three rights and satisfies the
  // rule that a custom role has at least one.
  tapRow(form->permissionEditor(), Permission::billsReopen);
  EXPECT_EQ(form->permissions(), (QList<Permission>{Permission::floor, Permission::billsClose,
                                                    Permission::billsReopen}));
  ASSERT_TRUE(form->createButton()->isTapEnabled());

  // A refusal keeps everything typed.
  faults().failNext("POST", QStringLiteral("/staff"), 422, QStringLiteral("invalid_email"));
  tap(form->createButton());
  ASSERT_TRUE(waitUntil([&] { return form->errorNote()->isVisible(); }));
  // The server's error code leads to the same text as the form's own check, although the address
  // typed here passes that check.
  EXPECT_EQ(form->errorNote()->text(), text(u"staff.errors.invalid_email"));
  EXPECT_EQ(form->nameField()->text(), QStringLiteral(" Ayla Yılmaz "));
  EXPECT_TRUE(form->createButton()->isTapEnabled());

  // The page has already fetched the list, so the later check compares with this count and not
  // with zero.
  const auto listsBefore = requests("GET", QStringLiteral("/staff"));
  tap(form->createButton());
  StaffCredentialsSheet *sheet = credentials();
  ASSERT_TRUE(sheet);
  // Compares the whole body as text, so key order counts too. It shows the trimmed name, the
  // branches in tap order and the rights completed with what billsReopen needs.
  EXPECT_EQ(
      lastBody("POST", QStringLiteral("/staff")),
      R"({"email":"ayla@demo.example","name":"Ayla Yılmaz","role":"custom","branch_ids":["b-terrace","b-hall"],"permissions":["floor","bills.close","bills.reopen"]})");
  EXPECT_TRUE(toasts.contains(text(u"staff.created", {{"name", "Ayla Yılmaz"}})));
  EXPECT_TRUE(waitUntil([&] { return requests("GET", QStringLiteral("/staff")) > listsBefore; }))
      << "the list follows the new member";
}

TEST_F(StaffSheetsTest, TheTemporaryPasswordIsCopiedAloneOrWithEverythingAndGoesWithTheSheet) {
  StaffScreen *screen = open();
  NewStaffSheet *form = openNewForm(screen);
  type(form->nameField(), QStringLiteral("Deniz"));
  type(form->emailField(), QStringLiteral("deniz@demo.example"));
  tap(form->createButton());
  StaffCredentialsSheet *sheet = credentials();
  ASSERT_TRUE(sheet);
  ASSERT_NE(sheet->expiryNote(), nullptr);

  // The copy icons are in the accent text colour.
  for (const GlassIconButton *copy : {sheet->copyPasswordButton(), sheet->copyEmailButton()}) {
    EXPECT_EQ(copy->iconColour(), copy->glass().accentText);
    EXPECT_NE(copy->iconColour(), copy->glass().text);
  }
  tap(sheet->copyPasswordButton());
  // The password is made by the server, so the clipboard is where the case learns it; everything
  // after this compares with that value.
  const QString password = QGuiApplication::clipboard()->text();
  ASSERT_GE(password.size(), 8);
  // An "@" would mean the address had been copied along with the password.
  EXPECT_FALSE(password.contains(u'@'));
  // Shows that the search can find the password while the sheet is open, which gives meaning to
  // its absence later on.
  EXPECT_TRUE(shownAnywhere(password));
  ASSERT_TRUE(waitUntil([&] { return toasts.contains(text(u"staff.copied")); }));
  tap(sheet->copyEmailButton());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("deniz@demo.example"));
  tap(sheet->copyAllButton());
  const QString all = QGuiApplication::clipboard()->text();
  // The text copied as a whole is the same one the sheet offers for sharing, with both the address
  // and the password in it.
  EXPECT_EQ(all, sheet->shareText());
  EXPECT_TRUE(all.contains(password));
  EXPECT_TRUE(all.contains(QStringLiteral("deniz@demo.example")));
  EXPECT_FALSE(all.contains(QStringLiteral("—")));  // it has an expiry date

  tap(sheet->doneButton());
  ASSERT_TRUE(waitUntil([&] { return sheetContent() == nullptr; }));
  // The sheet slot can be empty before the widgets are destroyed, so the disappearance of the text
  // is awaited separately.
  ASSERT_TRUE(waitUntil([&] { return !shownAnywhere(password); }));
  // The list knows the new member, but nothing it shows holds the password.
  ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 8; }));
}

TEST_F(StaffSheetsTest, CredentialsWithoutExpiryShareADashAndNoNote) {
  StaffScreen *screen = open();
  // A real account is created so that the hand-written answer below refers to an id the server
  // knows. The credentials are copied out before the temporary Result goes away.
  const StaffCredentials fromServer =
      *runTask(staff().create({QStringLiteral("b-hall")}, QStringLiteral("x@demo.example"),
                              QStringLiteral("X"), {}, Role::kitchen))
           .value();
  // The answer leaves out any expiry, which is the condition under test: no note in the sheet and
  // a dash for the date in the shared text.
  const Json answer = {
      {"staff",
       {{"id", fromServer.staff().id().toStdString()}, {"email", "x@demo.example"}, {"name", "X"}}},
      {"temporary_password", "Tmp-123456"}};
  showStaffCredentials(screen, scope.read<Translations>(), StaffCredentials::fromJson(answer));
  StaffCredentialsSheet *sheet = credentials();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->expiryNote(), nullptr);
  EXPECT_EQ(sheet->shareText(),
            text(u"staff.share_text",
                 {{"email", "x@demo.example"}, {"password", "Tmp-123456"}, {"date", "—"}}));
}

TEST_F(StaffSheetsTest, ClosingTheFormWhileItSendsDropsTheOutcome) {
  StaffScreen *screen = open();
  NewStaffSheet *form = openNewForm(screen);
  type(form->nameField(), QStringLiteral("Late"));
  type(form->emailField(), QStringLiteral("late@demo.example"));
  // Holds the answer back for 300 ms, long enough to close the sheet while the request is still
  // under way.
  faults().delay("POST", QStringLiteral("/staff"), std::chrono::milliseconds(300));
  // Drops the requests made while the page was opening, so the counts below start from zero.
  log().clear();
  tap(form->createButton());
  // While sending, the button is off, so a second tap cannot create the member twice; the fields
  // remain usable.
  EXPECT_FALSE(form->createButton()->isTapEnabled());
  EXPECT_TRUE(form->nameField()->input()->isEnabled());
  dismissSheet();
  // Closing the sheet does not withdraw the request; it still reaches the server.
  ASSERT_TRUE(waitUntil([&] { return requests("POST", QStringLiteral("/staff")) == 1; }));
  // Longer than the 300 ms delay, so the answer has had time to arrive before the case checks that
  // nothing came of it: no credentials sheet, no reload of the list and no toast.
  QTest::qWait(500);
  EXPECT_EQ(sheetContent(), nullptr);
  EXPECT_EQ(requests("GET", QStringLiteral("/staff")), 0);
  EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(StaffSheetsTest, AManagerGivesWaitersOrKitchenInTheBranchesHeHas) {
  // The owner narrows the manager to the hall before he signs in.
  StaffChange hallOnly;
  // The change carries the branches alone; the other fields stay unset.
  hallOnly.branchIds = QList<QString>{QStringLiteral("b-hall")};
  // Has to come before the sign-in below, since it is made with the owner's rights.
  ASSERT_NE(runTask(staff().update(QStringLiteral("u-manager"), hallOnly)).value(), nullptr);
  signIn("manager@demo.example", "manager-demo-pass");
  StaffScreen *screen = open();
  // The terrace picked elsewhere is not his to give; his only branch is offered instead.
  scope.read<SelectedBranchNotifier>().select(QStringLiteral("b-terrace"));
  NewStaffSheet *form = openNewForm(screen);
  ASSERT_TRUE(form);
  // Waiter and kitchen: a manager is offered neither manager nor custom.
  EXPECT_EQ(segments(form->roleChoice()), 2);
  EXPECT_EQ(form->role(), Role::waiter);
  ASSERT_TRUE(form->branchChecklist());
  EXPECT_EQ(form->branchChecklist()->chips().size(), 1);
  // The form starts with the hall although the terrace is selected in the app, because the
  // starting branch must be one the signed-in user can give.
  EXPECT_EQ(form->branchIds(), QList<QString>{"b-hall"});
  dismissSheet();
  ASSERT_TRUE(waitUntil([&] { return sheetContent() == nullptr; }));

  // A waiter also working on the terrace is only shown; one of the hall may be changed.
  StaffMemberSheet *newbie = openEditor(screen, "newbie@demo.example");
  ASSERT_TRUE(newbie);
  EXPECT_FALSE(newbie->canManage());
  EXPECT_EQ(newbie->readOnlyNote()->text(), text(u"staff.read_only"));
  // Actions that are not allowed are missing altogether, so their accessors return null.
  EXPECT_EQ(newbie->resetButton(), nullptr);
  dismissSheet();
  ASSERT_TRUE(waitUntil([&] { return sheetContent() == nullptr; }));
  StaffMemberSheet *wendy = openEditor(screen, "waiter@demo.example");
  ASSERT_TRUE(wendy);
  EXPECT_TRUE(wendy->canManage());
  // The editor lists the manager's own branches, so the terrace is not offered here either.
  EXPECT_EQ(wendy->branchChecklist()->chips().size(), 1);
}

TEST_F(StaffSheetsTest, OnesOwnAccountOpensReadOnlyWithTheLastSignIn) {
  StaffScreen *screen = open();
  StaffMemberSheet *own = openEditor(screen, "owner@demo.example");
  ASSERT_TRUE(own);
  EXPECT_FALSE(own->canManage());
  EXPECT_EQ(own->readOnlyNote()->text(), text(u"staff.read_only_self"));
  EXPECT_EQ(own->resetButton(), nullptr);
  EXPECT_EQ(own->removeButton(), nullptr);
  // Read-only shows the details as plain values in place of input fields.
  EXPECT_EQ(own->nameField(), nullptr);
  ASSERT_NE(own->activityButton(), nullptr);
  // The two values are the branches and the last sign-in, in that order, and the checks below
  // index into them.
  ASSERT_EQ(own->infoValues().size(), 2);
  EXPECT_EQ(own->infoValues()[0], text(u"staff.all_branches"));
  EXPECT_NE(own->infoValues()[1], text(u"staff.never"));  // signed in for this case
  dismissSheet();
  ASSERT_TRUE(waitUntil([&] { return sheetContent() == nullptr; }));
  StaffMemberSheet *manager = openEditor(screen, "manager@demo.example");
  ASSERT_TRUE(manager);
  EXPECT_TRUE(manager->canManage());
  // A manager can be edited by the owner but has no list of rights to tick; that editor belongs to
  // custom members.
  EXPECT_EQ(manager->permissionEditor(), nullptr);
}

TEST_F(StaffSheetsTest, SaveSendsOnlyWhatChangedAndFollowsTheRules) {
  StaffScreen *screen = open();
  StaffMemberSheet *sheet = openEditor(screen, "waiter@demo.example");
  ASSERT_TRUE(sheet);
  // Nothing has changed yet, so there is nothing to save.
  EXPECT_FALSE(sheet->saveButton()->isTapEnabled());
  type(sheet->nameField(), QStringLiteral("Wendy W."));
  EXPECT_TRUE(sheet->saveButton()->isTapEnabled());
  // The comparison is made on the trimmed name: "  Wendy Waiter " equals the stored name, so
  // saving is off again.
  type(sheet->nameField(), QStringLiteral("  Wendy Waiter "));
  EXPECT_FALSE(sheet->saveButton()->isTapEnabled());
  // Clearing an existing member's name shows the note at once.
  type(sheet->nameField(), QString());
  EXPECT_TRUE(sheet->nameNote()->isVisible());
  type(sheet->nameField(), QStringLiteral("Wendy Waiter"));

  tap(sheet->branchChecklist()->chips()[0]);  // the hall, her only branch
  EXPECT_TRUE(sheet->branchesNote()->isVisible());
  EXPECT_FALSE(sheet->saveButton()->isTapEnabled());
  // Ticking the hall again restores the stored branches, so they no longer count as a change.
  tap(sheet->branchChecklist()->chips()[0]);
  EXPECT_FALSE(sheet->branchesNote()->isVisible());

  tap(sheet->activeSwitch());
  EXPECT_FALSE(sheet->isActive());
  ASSERT_TRUE(sheet->saveButton()->isTapEnabled());
  tap(sheet->saveButton());
  ASSERT_TRUE(waitUntil([&] { return sheetContent() == nullptr; }));
  // The name and branches were altered and then put back, so the body holds the status and nothing
  // else.
  EXPECT_EQ(lastBody("PATCH", QStringLiteral("/staff/u-waiter")), R"({"status":"disabled"})");
  EXPECT_TRUE(waitUntil([&] { return toasts.contains(text(u"common.saved")); }));
  // Looks the card up by id on each pass, so the wait does not depend on a card object surviving
  // the reload of the list.
  ASSERT_TRUE(waitUntil([&] {
    for (StaffMemberCard *card : screen->cards())
      if (card->member().id() == "u-waiter") return card->statusShown() == text(u"staff.disabled");
    return false;
  }));
}

TEST_F(StaffSheetsTest, ACustomMembersRightsNeedOneAndAreSentCompleted) {
  // Added before the page opens, so the first load already includes the member and no refresh is
  // needed.
  addMember(QStringLiteral("cem@demo.example"), QStringLiteral("Cem"), Role::custom,
            {Permission::floor});
  StaffScreen *screen = open();
  StaffMemberSheet *sheet = openEditor(screen, "cem@demo.example");
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(sheet->permissionEditor());
  // Floor was the one right held, and with none left a custom member is not valid.
  tapRow(sheet->permissionEditor(), Permission::floor);
  EXPECT_FALSE(sheet->isValid());
  EXPECT_FALSE(sheet->saveButton()->isTapEnabled());
  // Ticking billsComp brings floor back as a requirement, so the body below holds both, with floor
  // first.
  tapRow(sheet->permissionEditor(), Permission::billsComp);
  ASSERT_TRUE(sheet->saveButton()->isTapEnabled());
  tap(sheet->saveButton());
  ASSERT_TRUE(waitUntil([&] { return sheetContent() == nullptr; }));
  // The server chose the id of this member, hence the wildcard in the path.
  EXPECT_EQ(lastBody("PATCH", QStringLiteral("/staff/*")),
            R"({"permissions":["floor","bills.comp"]})");
}

TEST_F(StaffSheetsTest, ResetAndRemoveAskFirstAndAFailureStaysInTheSheet) {
  StaffScreen *screen = open();
  StaffMemberSheet *sheet = openEditor(screen, "kitchen@demo.example");
  ASSERT_TRUE(sheet);
  // The answer is arranged before the tap, as the question comes up in response to it. Each call
  // covers one question, so it is repeated for the removal.
  answerNextConfirm(false);
  tap(sheet->resetButton());
  answerNextConfirm(false);
  tap(sheet->removeButton());
  // Gives a request sent in spite of the refusal time to show up in the log; checking at once
  // could miss it.
  QTest::qWait(50);
  EXPECT_EQ(requests("POST", QStringLiteral("/staff/*/reset-password")), 0);
  EXPECT_EQ(requests("DELETE", QStringLiteral("/staff/*")), 0);

  // Taken after the page has loaded, so a higher count later means the reset itself caused a
  // reload.
  const auto listsBefore = requests("GET", QStringLiteral("/staff"));
  answerNextConfirm(true);
  tap(sheet->resetButton());
  StaffCredentialsSheet *fresh = credentials();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(requests("POST", QStringLiteral("/staff/u-kitchen/reset-password")), 1);
  EXPECT_TRUE(waitUntil([&] { return requests("GET", QStringLiteral("/staff")) > listsBefore; }));
  // A reset announces no new member.
  EXPECT_FALSE(toasts.contains(text(u"staff.created", {{"name", "Kemal Kitchen"}})));
  tap(fresh->doneButton());
  ASSERT_TRUE(waitUntil([&] { return sheetContent() == nullptr; }));

  // The earlier sheet was closed, so the pointer has to be renewed before it is used again.
  sheet = openEditor(screen, "kitchen@demo.example");
  // Fails one deletion; the second try below goes through to the server.
  faults().failNext("DELETE", QStringLiteral("/staff/u-kitchen"), 404, QStringLiteral("not_found"));
  answerNextConfirm(true);
  tap(sheet->removeButton());
  // The failure is reported inside the sheet, which stays open with its button usable, so the
  // removal can be tried again from the same place.
  ASSERT_TRUE(waitUntil([&] { return sheet->errorNote()->isVisible(); }));
  EXPECT_EQ(sheet->errorNote()->text(), text(u"staff.errors.not_found"));
  EXPECT_TRUE(sheet->removeButton()->isTapEnabled());
  answerNextConfirm(true);
  tap(sheet->removeButton());
  ASSERT_TRUE(waitUntil([&] { return sheetContent() == nullptr; }));
  EXPECT_TRUE(waitUntil([&] {
    return toasts.contains(text(u"staff.removed", {{"name", "Kemal Kitchen"}}));
  }));
  // Seven members less the one removed.
  EXPECT_TRUE(waitUntil([&] { return screen->cards().size() == 6; }));
}

TEST_F(StaffSheetsTest, ViewActivityFiltersTheLogToTheMemberAndOpensIt) {
  // A real router is needed because the button navigates. It builds the staff page itself, which
  // is why open() is not used, and it gives a blank widget for other routes. The window owns it.
  auto *router = new AppRouter([this] { return scope.read<CurrentUserNotifier>().value(); },
                               [this](AppRouter &, AppRoute route, const RouteArgs &) -> QWidget * {
                                 if (route == AppRoute::StaffRoute) return new StaffScreen(scope);
                                 return new QWidget;
                               },
                               window.get());
  window->resize(1280, 820);
  window->show();
  // Puts the home page at the bottom of the stack so that the staff page is pushed on top of it,
  // as in normal use.
  router->replaceStack({AppRoute::HomeShellRoute});
  ASSERT_TRUE(router->push(AppRoute::StaffRoute));
  auto *screen = qobject_cast<StaffScreen *>(router->topPage());
  ASSERT_TRUE(screen);
  ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 7; }));
  StaffMemberSheet *sheet = openEditor(screen, "waiter@demo.example");
  ASSERT_TRUE(sheet);
  tap(sheet->activityButton());
  ASSERT_TRUE(waitUntil([&] { return router->topRoute() == AppRoute::ActivityRoute; }));
  // The log page finds its member through this shared filter, so it must hold the member's id by
  // the time the page is on top.
  EXPECT_EQ(scope.read<ActivityActorFilter>().value(), QStringLiteral("u-waiter"));
}

}  // namespace

namespace {

// A suite name of its own lets a test filter pick or skip these slower looks.
class StaffSheetsLooksTest : public StaffSheetsTest {};

// Each sheet over an empty page of its own, so the check sees the sheet and not a dimmed page.
TEST_F(StaffSheetsLooksTest, TheFormTheCredentialsAndTheEditorPassTheScreenCheck) {
  // Long name and address, to put the layout of the editor sheet under strain in each look.
  const StaffMember custom = addMember(
      QStringLiteral("cem.with.a.rather.long.address@an-extremely-long-domain.example"),
      QStringLiteral("Maria Fernanda de los Santos Rodríguez-Villanueva y Castellanos del Mar"),
      Role::custom, {Permission::billsWriteoff, Permission::floor, Permission::billsClose});
  const StaffCredentials issued =
      *runTask(staff().create({QStringLiteral("b-hall")},
                              QStringLiteral("someone.with.a.long.address@demo.example"),
                              QStringLiteral("Someone With A Rather Long Name"), {}, Role::waiter))
           .value();
  // The sheets take the branches known when they open, and here no call to open() has waited for
  // them.
  ASSERT_TRUE(waitUntil([&] { return !scope.read<BranchesNotifier>().branches().isEmpty(); }));
  Translations *texts = &scope.read<Translations>();
  const auto blank = [](const screen_check::ScreenLook &) { return new QWidget; };
  QStringList failures = screen_check::checkScreen(
      blank,
      {.translations = texts, .prepare = [&](QWidget *page, const screen_check::ScreenLook &) {
         openNewStaffMember(scope, page);
         // The page lives in a window made by the screen check, so the sheet is looked for over
         // that page and not in the fixture's window.
         NewStaffSheet *form = awaitSheetOver<NewStaffSheet>(page, "newStaffSheet");
         ASSERT_TRUE(form);
         // Custom brings up the permission section, and the values below bring up both notes: 121
         // characters is one above the limit, and the address has no "@". The form is thus
         // examined at its fullest.
         form->selectRole(Role::custom);
         type(form->nameField(), QString(121, u'n'));
         type(form->emailField(), QStringLiteral("not-an-address"));
       }});
  failures << screen_check::checkScreen(
      blank,
      {.translations = texts, .prepare = [&](QWidget *page, const screen_check::ScreenLook &) {
         // The same credentials serve each look, so no further accounts are created.
         showStaffCredentials(page, *texts, issued);
         ASSERT_TRUE(awaitSheetOver<StaffCredentialsSheet>(page, "staffCredentialsSheet"));
       }});
  failures << screen_check::checkScreen(
      blank,
      {.translations = texts, .prepare = [&](QWidget *page, const screen_check::ScreenLook &) {
         // Opens the editor directly for the member made above, without a staff page or a card to
         // tap.
         openStaffMember(scope, page, custom);
         ASSERT_TRUE(awaitSheetOver<StaffMemberSheet>(page, "staffMemberSheet"));
       }});
  // Holds the findings of the three runs, so one failing sheet does not hide the others.
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
