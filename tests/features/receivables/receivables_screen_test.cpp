/*
 * Runs the receivables screen and its collect sheet in a real window against the fixture's server.
 * Tests usually create a receivable with closeOnAccount, open the screen, wait for its cards and
 * then click or type as a user would, checking widgets, toasts and logged requests together. The
 * user notifier is replaced by one the tests set, which decides whether collecting is offered.
 * Cards and sheets are looked up again after each change, because a reload or a closed sheet can
 * leave an older pointer stale. The last two tests hand the screen to the shared screen check.
 */
#include "features/receivables/receivables_screen.h"
#include "core/auth/current_user_notifier.h"
#include "core/i18n/translations.h"
#include "design/dialog_frame.h"
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/glass_text_field.h"
#include "design/kit_context.h"
#include "design/loading_view.h"
#include "design/modal_surface.h"
#include "design/money_text.h"
#include "design/overlay_layer.h"
#include "design/segmented_control.h"
#include "design/toast.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/receivables/collect_receivable_sheet.h"
#include "features/receivables/receivable_card.h"
#include "printers.h"
#include "receivables_fixture.h"
#include "run_task.h"
#include "screen_check.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using receivables_testing::ReceivablesFixture;
using testing_support::waitUntil;

namespace {

// Only the role and the permissions vary; id, email and branch stay the same, so a later setValue
// changes the rights of one and the same user.
AppUser userWith(Role role, OrderedSet<Permission> permissions) {
  AppUser::Fields fields;
  fields.id = QStringLiteral("u-waiter");
  fields.email = QStringLiteral("waiter@demo.example");
  fields.role = role;
  fields.branchIds = {QStringLiteral("b-hall")};
  fields.permissions = std::move(permissions);
  return AppUser(std::move(fields));
}

// Does not ask whether the widget is enabled, which lets a test click a refused button and then
// check that nothing was sent.
void tap(QWidget *widget) {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The cells of a segmented control, in display order.
QList<Pressable *> segments(SegmentedControl *control) {
  // Direct children only, so a Pressable nested inside a cell is not counted and the index matches
  // the cell.
  return control->findChildren<Pressable *>(QString(), Qt::FindDirectChildrenOnly);
}

// Selecting everything first makes the first key replace the prefilled amount. An empty text sends
// no keys at all, so the field is cleared by hand in that case.
void typeAmount(CollectReceivableSheet *sheet, const QString &text) {
  sheet->amountField()->input()->selectAll();
  QTest::keyClicks(sheet->amountField()->input(), text);
  if (text.isEmpty()) sheet->amountField()->input()->clear();
}

class ReceivablesScreenTest : public ReceivablesFixture {
 protected:
  void SetUp() override {
    ReceivablesFixture::SetUp();
    // Replaced before a screen exists, so the screen reads this notifier from the scope. The scope
    // takes ownership and the test keeps a reference to change the user later.
    user = &scope.override<CurrentUserNotifier>(std::make_unique<CurrentUserNotifier>());
    user->setValue(userWith(Role::waiter, {Permission::floor, Permission::billsClose}));
    window.resize(1000, 800);
    context = new KitContext(&window);
  }

  ReceivablesScreen *open() {
    // The screen is a child of the window and is deleted with it.
    auto *screen = new ReceivablesScreen(scope, &window);
    screen->resize(window.size());
    window.show();
    return screen;
  }
  QString text(const char16_t *key) {
    return scope.read<Translations>().text(TextKey::composed(QString::fromUtf16(key)));
  }
  // The open collect sheet, or null. A surface that has finished counts as closed even if the
  // layer still returns it, and the lookup runs anew on each call.
  CollectReceivableSheet *sheet() {
    ModalSurface *top = OverlayLayer::of(&window).topSurface();
    return top && !top->isFinished() ? top->findChild<CollectReceivableSheet *>() : nullptr;
  }
  // Empty when no toast is up, so it can be polled in a wait without a null check.
  QString toastShown() {
    Toast *toast = OverlayLayer::of(&window).toasts().current();
    return toast ? toast->message() : QString();
  }
  // Serves both the empty list and the failed load, which the tests tell apart by the action
  // button.
  static EmptyState *emptyState(ReceivablesScreen *screen) {
    return screen->body()->findChild<EmptyState *>();
  }

  CurrentUserNotifier *user = nullptr;
  QWidget window;
  KitContext *context = nullptr;
};

TEST_F(ReceivablesScreenTest, CollectingPartLowersWhatIsOwedAndTheRestSettlesIt) {
  const qint64 owed = closeOnAccount(QStringLiteral("t-h3"), QStringLiteral("Ayşe"),
                                     QStringLiteral("555 01"), QStringLiteral("pays friday"));
  ReceivablesScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 1; }));
  ASSERT_NE(screen->totalOpen(), nullptr);
  EXPECT_EQ(screen->totalOpen()->amount(), owed);
  ReceivableCard *card = screen->cards().first();
  EXPECT_EQ(card->amountText()->amount(), owed);
  // The original amount is shown only once part of it has been collected; until then it would
  // repeat the amount above.
  EXPECT_EQ(card->originalLabel(), nullptr);
  // Table, phone and note are joined in this order. What follows the last separator is left out of
  // the comparison.
  EXPECT_TRUE(card->detailsText().startsWith(QStringLiteral("Salon 3 · 555 01 · pays friday · ")))
      << card->detailsText().toStdString();

  // The sheet opens with all of it; more than is owed is refused with the rule's text.
  tap(card->collectButton());
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->amountField()->text(), CollectReceivableSheet::amountText(owed));
  EXPECT_TRUE(sheet()->amountValid());
  EXPECT_FALSE(sheet()->ruleLabel()->isVisible());
  // One minor unit above the debt is the smallest amount that must be refused.
  typeAmount(sheet(), CollectReceivableSheet::amountText(owed + 1));
  EXPECT_TRUE(sheet()->ruleLabel()->isVisible());
  EXPECT_EQ(sheet()->ruleLabel()->text(), text(u"receivables.amount_rule"));
  EXPECT_FALSE(sheet()->collectButton()->isTapEnabled());
  // The click on the disabled button is deliberate: the count below proves that it posts nothing.
  tap(sheet()->collectButton());
  EXPECT_EQ(requests("POST", QStringLiteral("/receivables/*/collect")), 0);

  // Part of it, by card, written with a comma.
  typeAmount(sheet(), QStringLiteral("50,25"));
  // The comma is read as a decimal separator, so 50,25 becomes 5025 minor units, the number found
  // in the posted body below.
  EXPECT_FALSE(sheet()->ruleLabel()->isVisible());
  tap(segments(sheet()->methodControl()).value(1));
  EXPECT_EQ(sheet()->method(), "card");
  tap(sheet()->collectButton());
  ASSERT_TRUE(waitUntil([&] { return toastShown() == text(u"receivables.collected"); }));
  EXPECT_EQ(sheet(), nullptr);
  const auto posted = log().matching("POST", QStringLiteral("/receivables/*/collect"));
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].body.dump(), R"({"method":"card","amount":5025})");
  // One card was already there before the reload, so its count alone would end the wait too early;
  // the lower debt shows that the new list has arrived.
  ASSERT_TRUE(waitUntil([&] {
    return screen->cards().size() == 1 &&
           screen->cards().first()->receivable().outstanding() == owed - 5025;
  }));
  // Fetched again, since the reload may have replaced the card used so far.
  card = screen->cards().first();
  EXPECT_EQ(card->amountText()->amount(), owed - 5025);
  ASSERT_NE(card->originalLabel(), nullptr);
  EXPECT_EQ(card->originalLabel()->text(),
            text(u"receivables.original") + QLatin1Char(' ') + formatMoney(card, owed));
  EXPECT_EQ(screen->totalOpen()->amount(), owed - 5025);

  // The rest, as prefilled, settles it: the open list empties.
  tap(card->collectButton());
  ASSERT_NE(sheet(), nullptr);
  // The sheet starts from what is still owed, not from the original amount, so it can be confirmed
  // unchanged to settle the rest.
  EXPECT_EQ(sheet()->amountField()->text(), CollectReceivableSheet::amountText(owed - 5025));
  tap(sheet()->collectButton());
  ASSERT_TRUE(waitUntil([&] { return emptyState(screen) != nullptr; }));
  EXPECT_EQ(emptyState(screen)->title(), text(u"receivables.empty_open"));
  EXPECT_EQ(screen->totalOpen(), nullptr);

  // The settled list shows the full amount, no total and no way to collect.
  tap(segments(screen->statusControl()).value(1));
  EXPECT_EQ(screen->status(), "settled");
  ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 1; }));
  card = screen->cards().first();
  EXPECT_TRUE(card->receivable().settled());
  // Nothing is outstanding on a settled receivable, so its card shows the original amount instead
  // of 0.
  EXPECT_EQ(card->amountText()->amount(), owed);
  EXPECT_EQ(card->collectButton(), nullptr);
  EXPECT_EQ(card->originalLabel(), nullptr);
  EXPECT_EQ(screen->totalOpen(), nullptr);
  const auto lists = log().matching("GET", QStringLiteral("/branches/b-hall/receivables"));
  ASSERT_FALSE(lists.empty());
  // The last request is the one checked, because the earlier ones in this log asked for the open
  // list.
  EXPECT_EQ(lists.back().query.queryItemValue(QStringLiteral("status")), "settled");
}

// The receivable is built in memory and its sheet opened directly, so the limits are known
// numbers: from 1 to 1250 minor units.
TEST_F(ReceivablesScreenTest, AmountMustBeAtLeastOneCentAndAtMostWhatIsOwed) {
  Receivable::Fields fields;
  fields.id = QStringLiteral("r-x");
  fields.customerName = QStringLiteral("Can");
  fields.amount = 2000;
  fields.outstanding = 1250;
  ReceivablesScreen *screen = open();
  ModalSurface *surface = openCollectReceivableSheet(scope, screen, Receivable(fields));
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(surface->frame()->title(),
            scope.read<Translations>().text(TextKey(u"receivables.collect_title"),
                                            {{QStringLiteral("name"), QStringLiteral("Can")}}));
  EXPECT_EQ(sheet()->amountField()->text(), "12.50");

  // 12,5 reads as 1250, exactly the debt, while 12.51 gives 1251 and is one too many. Spaces
  // around 0,01 are ignored, leaving the least amount of 1. The text 1e1 is refused although ten
  // would be within the debt, so exponents are not read as numbers.
  const struct {
    const char *text;
    bool valid;
  } cases[] = {{"12.50", true},  {"12,5", true}, {" 0,01 ", true}, {"7", true},
               {"12.51", false}, {"", false},    {"abc", false},   {"0", false},
               {"0,00", false},  {"-5", false},  {"1e1", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    sheet()->amountField()->input()->setText(QString::fromUtf8(c.text));
    EXPECT_EQ(sheet()->amountValid(), c.valid);
    // Rule text and button always move together: the rule shows exactly when the button is off.
    EXPECT_EQ(sheet()->ruleLabel()->isVisible(), !c.valid);
    EXPECT_EQ(sheet()->collectButton()->isTapEnabled(), c.valid);
  }
}

TEST_F(ReceivablesScreenTest, WithoutBillsCloseTheListShowsButNothingCanBeCollected) {
  const qint64 owed = closeOnAccount(QStringLiteral("t-h4"), QStringLiteral("Deniz"));
  // Set before the screen opens, so the first cards are already built without the right to
  // collect.
  user->setValue(userWith(Role::custom, {Permission::reports}));
  ReceivablesScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 1; }));
  EXPECT_FALSE(screen->canCollect());
  EXPECT_EQ(screen->cards().first()->collectButton(), nullptr);
  EXPECT_EQ(screen->totalOpen()->amount(), owed);

  // Gaining the right while the page is shown brings the button.
  user->setValue(userWith(Role::waiter, {Permission::billsClose}));
  // There is no wait here: the cards must have followed the new user by the time setValue returns.
  // They are read again because the change may rebuild them.
  ASSERT_FALSE(screen->cards().isEmpty());
  EXPECT_NE(screen->cards().first()->collectButton(), nullptr);
}

TEST_F(ReceivablesScreenTest, FailedCollectionKeepsTheSheetAndItsInput) {
  closeOnAccount(QStringLiteral("t-h5"), QStringLiteral("Ece"));
  ReceivablesScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 1; }));
  tap(screen->cards().first()->collectButton());
  ASSERT_NE(sheet(), nullptr);
  typeAmount(sheet(), QStringLiteral("1.5"));
  // Only the next matching request fails, so the setup above is not affected.
  faults().failNext("POST", QStringLiteral("/receivables/*/collect"), 500, "server_error");
  // Counted before the click, as the baseline that shows a failed collection does not reload the
  // list.
  const qsizetype lists = requests("GET", QStringLiteral("/branches/b-hall/receivables"));

  tap(sheet()->collectButton());
  // Busy is checked straight after the click, before the event loop can deliver the answer.
  EXPECT_TRUE(sheet()->isBusy());
  EXPECT_FALSE(sheet()->collectButton()->isTapEnabled());  // one collection at a time
  ASSERT_TRUE(waitUntil([&] { return !sheet()->isBusy(); }));
  Toast *toast = OverlayLayer::of(&window).toasts().current();
  ASSERT_NE(toast, nullptr);
  EXPECT_TRUE(toast->isError());
  EXPECT_EQ(sheet()->amountField()->text(), "1.5");
  EXPECT_TRUE(sheet()->collectButton()->isTapEnabled());
  // A reload would be sent only after the failure is handled, so it gets a moment to appear in the
  // log.
  QTest::qWait(50);
  EXPECT_EQ(requests("GET", QStringLiteral("/branches/b-hall/receivables")), lists);
}

TEST_F(ReceivablesScreenTest, FailedLoadOffersARetryAndNoBranchShowsOnlyProgress) {
  faults().failNext("GET", QStringLiteral("/branches/*/receivables"), 500, "server_error");
  ReceivablesScreen *screen = open();
  // A failed load and an empty list both use an EmptyState; only the failed one has a button, so
  // the button marks the failure here and its absence marks the successful retry below.
  ASSERT_TRUE(waitUntil([&] { return emptyState(screen) && emptyState(screen)->actionButton(); }));
  EXPECT_EQ(emptyState(screen)->actionButton()->label(), text(u"common.retry"));
  tap(emptyState(screen)->actionButton());
  ASSERT_TRUE(waitUntil([&] { return emptyState(screen) && !emptyState(screen)->actionButton(); }));
  EXPECT_EQ(emptyState(screen)->title(), text(u"receivables.empty_open"));

  // Without a branch there is nothing to ask for, so the screen shows progress at once, neither a
  // list nor an empty message.
  scope.read<SelectedBranchNotifier>().setValue(std::nullopt);
  EXPECT_EQ(screen->entry(), nullptr);
  EXPECT_NE(screen->body()->findChild<ProgressSpinner *>(), nullptr);
  EXPECT_EQ(emptyState(screen), nullptr);
}

class ReceivablesLongNamesTest : public ReceivablesScreenTest {
 protected:
  bool longNames() const override { return true; }
};

// One receivable has a long name, phone and note and the other is short, so the check sees both
// extremes in one list.
TEST_F(ReceivablesLongNamesTest, ReceivablesPassTheScreenCheck) {
  closeOnAccount(QStringLiteral("t-h1"), QStringLiteral("Anastasia Konstantinopoulou-Vasilakis"),
                 QStringLiteral("+90 532 000 00 00"), screen_check::longNote());
  closeOnAccount(QStringLiteral("t-h2"), QStringLiteral("Ali"));
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new ReceivablesScreen(scope); },
      {.translations = &scope.read<Translations>(),
       .prepare = [&](QWidget *built, const screen_check::ScreenLook &) {
         auto *screen = static_cast<ReceivablesScreen *>(built);
         // The check must look at loaded cards, not at the loading state, so each built screen
         // waits for both. A failure here leaves only the lambda.
         ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 2; }));
       }});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

// On an Arabic page a Latin name and its details start at the right, as the page reads.
TEST_F(ReceivablesLongNamesTest, RightToLeftTheCustomerStartsAtTheRight) {
  closeOnAccount(QStringLiteral("t-h2"), QStringLiteral("Ali"), QStringLiteral("+90 532"));
  screen_check::ScreenLook look;
  look.direction = Qt::RightToLeft;
  QStringList misplaced;
  // The returned failures are not used: the check serves to build and show the screen in this one
  // look, and the measuring is done in prepare.
  screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new ReceivablesScreen(scope); },
      {.translations = &scope.read<Translations>(),
       .prepare = [&](QWidget *built, const screen_check::ScreenLook &) {
         auto *screen = static_cast<ReceivablesScreen *>(built);
         ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 1; }));
         ReceivableCard *card = screen->cards().first();
         for (QLabel *label : card->findChildren<QLabel *>()) {
           if (label->text() != QStringLiteral("Ali") && !label->text().contains(u"+90 532"))
             continue;
           const std::vector<screen_check::PaintedText> runs = screen_check::paintedTexts(label);
           // The last painted run must end within 2 pixels of the label's right edge: in a label
           // 300 wide, at 298 or beyond. A matching label that paints no text counts as misplaced
           // too.
           if (runs.empty() || runs.back().rect.right() < label->width() - 2)
             misplaced << label->text();
         }
       }},
      {look});
  EXPECT_TRUE(misplaced.isEmpty()) << misplaced.join('\n').toStdString();
}

}  // namespace
