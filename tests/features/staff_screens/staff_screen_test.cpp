/*
 * Tests the staff page as a whole against the fixture's venue: grouping, badges, search, empty and
 * failed states, and what each signed-in role is offered. A case usually arranges the data or a
 * fault first, opens the page and then reads its cards, group titles and empty state. Changes made
 * through the repository while the page is open reach it by an explicit refresh of
 * StaffListNotifier. The last case runs the page through the screen check with a very long name
 * and address.
 */
#include "features/staff/staff_screen.h"
#include "core/i18n/translations.h"
#include "design/app_theme.h"
#include "design/colour_math.h"
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/kit_context.h"
#include "design/search_field.h"
#include "features/staff/staff_badge.h"
#include "features/staff/staff_list_notifier.h"
#include "features/staff/staff_member_card.h"
#include "printers.h"
#include "run_task.h"
#include "screen_check.h"
#include "staff_screen_fixture.h"

#include <QLineEdit>
#include <QTest>

using testing_support::runTask;
using testing_support::waitUntil;

namespace {

// Adds lookups by e-mail address, which identify a member whatever the order of the cards.
class StaffScreenTest : public staff_testing::StaffScreenFixture {
 protected:
  static QStringList emails(StaffScreen *screen) {
    QStringList found;
    for (StaffMemberCard *card : screen->cards()) found << card->member().email();
    return found;
  }
  // Null when no card has the address, which lets waits use it as their condition.
  StaffMemberCard *card(StaffScreen *screen, const char *email) {
    for (StaffMemberCard *c : screen->cards())
      if (c->member().email() == QLatin1String(email)) return c;
    return nullptr;
  }
  // Works from one listing taken at the start and deletes through the repository, so a page that
  // is already open needs a refresh afterwards.
  void removeAllBut(const QStringList &kept) {
    const Result<QList<StaffMember>> all = runTask(staff().list());
    ASSERT_NE(all.value(), nullptr);
    for (const StaffMember &m : *all.value())
      if (!kept.contains(m.email())) {
        ASSERT_NE(runTask(staff().remove(m.id())).value(), nullptr);
      }
  }
};

TEST_F(StaffScreenTest, MembersAreGroupedByRoleWithTheirBadgesAndTheSignedInUserNamedSo) {
  StaffScreen *screen = open();
  // The venue starts with seven members, a number the other cases rely on too. None of them is
  // custom, which is why four group titles follow and not five.
  ASSERT_EQ(screen->cards().size(), 7);
  EXPECT_EQ(screen->groupTitles(),
            (QStringList{text(u"staff.group.owner"), text(u"staff.group.manager"),
                         text(u"staff.group.waiter"), text(u"staff.group.kitchen")}));
  StaffMemberCard *me = card(screen, "owner@demo.example");
  ASSERT_TRUE(me);
  // The signed-in user's own name is wrapped in the staff.me text; other cards show the bare name.
  EXPECT_EQ(me->title(), text(u"staff.me", {{"name", "Olivia Owner"}}));
  EXPECT_EQ(me->branchText(), text(u"staff.all_branches"));
  // Branch names fill in once the branch list has come.
  ASSERT_TRUE(
      waitUntil([&] { return card(screen, "waiter@demo.example")->branchText() == "Main Hall"; }));
  StaffMemberCard *wendy = card(screen, "waiter@demo.example");
  EXPECT_EQ(wendy->title(), QStringLiteral("Wendy Waiter"));
  EXPECT_EQ(wendy->statusShown(), QString());  // active, password already changed
  // The spoken text does name the active state, although the card shows no badge for it, so a
  // screen reader user is told what others read from the badge's absence.
  EXPECT_EQ(wendy->semanticText(),
            QStringList({"Wendy Waiter", "waiter@demo.example", text(u"staff.roles.waiter"),
                         text(u"staff.active"), "Main Hall"})
                .join(", "));
  EXPECT_EQ(card(screen, "newbie@demo.example")->statusShown(), text(u"staff.pending"));
  EXPECT_NE(screen->addAction(), nullptr);

  // A custom member counts its rights and has its own group, between managers and waiters.
  addMember(QStringLiteral("cem@demo.example"), QStringLiteral("Cem"), Role::custom,
            {Permission::billsClose});
  // The account was made behind the page's back, so the list has to be fetched again before a card
  // can appear.
  runTask(scope.read<StaffListNotifier>().refresh());
  ASSERT_TRUE(waitUntil([&] { return card(screen, "cem@demo.example") != nullptr; }));
  ASSERT_EQ(screen->groupTitles().size(), 5);
  // Index 2 follows owner at 0 and manager at 1, which puts custom ahead of waiter.
  EXPECT_EQ(screen->groupTitles()[2], text(u"staff.group.custom"));
  EXPECT_EQ(card(screen, "cem@demo.example")->permissionCount(),
            text(u"staff.perm_count", {{"n", "1"}}));
  // A new account still has its temporary password to change, so it starts as pending.
  EXPECT_EQ(card(screen, "cem@demo.example")->statusShown(), text(u"staff.pending"));

  // Badges lie on the cards' glass: in light their labels read at 6:1 there and are pushed no
  // darker than that.
  context->setTheme(buildAppTheme(Brightness::light));
  // Counts the badges whose own colour is too weak for text on their tint, which are the ones
  // whose label colour must differ from it.
  int pushed = 0;
  for (StaffBadge *badge : screen->findChildren<StaffBadge *>()) {
    SCOPED_TRACE(badge->label().toStdString());
    // Rebuilds the ground behind the label: the badge colour at 14 percent over the glass base. If
    // the badge's own tint strength changes, this number has to follow.
    const QColor tint =
        compositeOver(withAlpha(badge->colour(), 0.14), context->palette().glassBase());
    const double ratio = contrastRatio(badge->labelColour(), tint);
    // Just under 6 to leave room for colour rounding.
    EXPECT_GE(ratio, 5.99);
    // The upper bound applies just to labels that had to be adjusted; a colour that already
    // reaches 6:1 may well exceed 7 by itself.
    if (contrastRatio(badge->colour(), tint) < 6.0) {
      ++pushed;
      EXPECT_LT(ratio, 7.0);
    }
  }
  // Without at least one adjusted badge the upper bound above would have gone untested and the
  // case would pass for nothing.
  EXPECT_GT(pushed, 0);
}

TEST_F(StaffScreenTest, SearchShowsAboveFiveMembersAndMatchesNamesAndAddresses) {
  StaffScreen *screen = open();
  SearchField *search = screen->searchField();
  // Seven members are above the limit of five, so the field is there from the start.
  ASSERT_TRUE(search->isVisible());
  type(search, QStringLiteral("  ENDY "));
  EXPECT_EQ(emails(screen), QStringList{"waiter@demo.example"});
  EXPECT_TRUE(search->isVisible());  // counted over the whole list
  type(search, QStringLiteral("KITCHEN@"));
  // The "@" makes this match the address; the kitchen member's name has none.
  EXPECT_EQ(emails(screen), QStringList{"kitchen@demo.example"});
  type(search, QStringLiteral("  zz top "));
  ASSERT_NE(screen->emptyState(), nullptr);
  // The message quotes the query as trimmed, "zz top", and not with the spaces that were typed.
  EXPECT_EQ(screen->emptyState()->title(), text(u"staff.no_match", {{"query", "zz top"}}));
  tap(search->clearButton());
  EXPECT_EQ(screen->cards().size(), 7);
}

TEST_F(StaffScreenTest, FiveMembersNeedNoSearchAndOnlyTheUserIsAnEmptyCompany) {
  // Done before the page opens, so its first load already sees five. Five is the largest list that
  // still hides the search field.
  removeAllBut({"owner@demo.example", "manager@demo.example", "waiter@demo.example",
                "kitchen@demo.example", "newbie@demo.example"});
  StaffScreen *screen = open();
  ASSERT_EQ(screen->cards().size(), 5);
  EXPECT_FALSE(screen->searchField()->isVisible());

  // The fixture's live connection began under the waiter's sign-in, which the removal ends;
  // it is closed first so that ending does not sign the owner out.
  runTask(realtime().disconnect());
  removeAllBut({"owner@demo.example"});
  runTask(scope.read<StaffListNotifier>().refresh());
  // The owner is still in the list, but a list holding just the signed-in user counts as empty and
  // offers the button to add someone.
  ASSERT_TRUE(waitUntil([&] { return screen->emptyState() != nullptr; }));
  EXPECT_EQ(screen->emptyState()->title(), text(u"staff.empty"));
  ASSERT_NE(screen->emptyState()->actionButton(), nullptr);
  EXPECT_EQ(screen->emptyState()->actionButton()->label(), text(u"staff.new"));
  tap(screen->emptyState()->actionButton());
  EXPECT_NE(awaitSheet<QWidget>("newStaffSheet"), nullptr);
}

TEST_F(StaffScreenTest, AFailedFirstLoadOffersARetryAndAFailedRefreshKeepsTheList) {
  // Must be set before open(), which triggers the first load. It fails one request, so the retry
  // below gets a real answer.
  faults().failNext("GET", QStringLiteral("/staff"), 500, QStringLiteral("server_error"));
  StaffScreen *screen = open();
  ASSERT_NE(screen->emptyState(), nullptr);
  ASSERT_NE(screen->emptyState()->actionButton(), nullptr);
  EXPECT_EQ(screen->emptyState()->actionButton()->label(), text(u"common.retry"));
  tap(screen->emptyState()->actionButton());
  ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 7; }));

  faults().failNext("GET", QStringLiteral("/staff"), 500, QStringLiteral("server_error"));
  // Runs the failing refresh to its end before the checks, so they see the state after the failure
  // and not the one before it.
  runTask(scope.read<StaffListNotifier>().refresh());
  EXPECT_EQ(screen->cards().size(), 7);
  EXPECT_EQ(screen->emptyState(), nullptr);
}

TEST_F(StaffScreenTest, AManagerMayAddWaitersAndAWaiterMayAddNobody) {
  signIn("manager@demo.example", "manager-demo-pass");
  StaffScreen *screen = open();
  EXPECT_NE(screen->addAction(), nullptr);
  EXPECT_EQ(card(screen, "manager@demo.example")->title(),
            text(u"staff.me", {{"name", "Mehmet Manager"}}));
  // The page stays open across this sign-in, so the add button has to go away in response to the
  // change of user.
  signIn("waiter@demo.example", "waiter-demo-pass");
  ASSERT_TRUE(waitUntil([&] { return screen->addAction() == nullptr; }));
}

}  // namespace

namespace {

// Same setup under another suite name, so a test filter can pick or skip the looks case.
class StaffScreenLooksTest : public StaffScreenTest {};

TEST_F(StaffScreenLooksTest, ThePagePassesTheScreenCheckInEveryLookWithLongNames) {
  addMember(
      QStringLiteral("a.very.long.address.of.someone@an-extremely-long-company-domain.example"),
      QStringLiteral("Maria Fernanda de los Santos Rodríguez-Villanueva y Castellanos del Mar "
                     "Alvarez-Montenegro"),
      Role::custom, {Permission::reports});
  // The factory makes a new page for each look, and prepare waits until that page has loaded
  // before it is examined. The failures come back as text and are printed together.
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new StaffScreen(scope); },
      {.translations = &scope.read<Translations>(),
       .prepare = [&](QWidget *page, const screen_check::ScreenLook &) {
         // The cast holds because the factory above returns nothing but StaffScreen.
         auto *screen = static_cast<StaffScreen *>(page);
         // Eight is the seven members of the venue plus the long-named one. A failed ASSERT leaves
         // this lambda, not the whole case.
         ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 8; }));
       }});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

}  // namespace
