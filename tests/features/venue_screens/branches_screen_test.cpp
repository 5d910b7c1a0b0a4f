/*
 * Drives the branches page by taps and keys against a development server. A case typically opens
 * the page, waits for its cards, acts in the editor sheet and then checks the cards, the sheet,
 * the toast or the server's request log. Answers arrive through the event loop, so results are
 * polled for, while a short fixed pause comes before checking that no request went out. The last
 * test runs the loaded page through the screen check.
 */
#include "features/branches/branches_screen.h"
#include "core/auth/current_user_notifier.h"
#include "core/i18n/layout_direction.h"
#include "core/i18n/translations.h"
#include "design/dialog_frame.h"
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/glass_surface.h"
#include "design/glass_text_field.h"
#include "design/kit_label.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/toggle_switch.h"
#include "features/branches/branch_card.h"
#include "features/branches/branch_editor_sheet.h"
#include "features/branches/branches_notifier.h"
#include "features/branches/selected_branch_notifier.h"
#include "printers.h"
#include "run_task.h"
#include "screen_check.h"
#include "venue_screen_fixture.h"

#include <QApplication>
#include <QGlyphRun>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>

using testing_support::waitUntil;

namespace {

class BranchesScreenTest : public venue_testing::VenueScreenFixture {
 protected:
  BranchesScreen *open() {
    auto *screen = new BranchesScreen(scope);
    show(screen);
    return screen;
  }
  // Looked up afresh on each call and null once the sheet has closed, which is what the waits for
  // closing rely on.
  BranchEditorSheet *sheet() {
    return inSheet<BranchEditorSheet>(QStringLiteral("branchEditorSheet"));
  }
  static QStringList names(BranchesScreen *screen) {
    QStringList found;
    for (BranchCard *card : screen->cards()) found << card->branch().name();
    return found;
  }
};

TEST_F(BranchesScreenTest, SomeoneElseSeesTheRefusalAndNothingIsAsked) {
  signIn("manager@demo.example", "manager-demo-pass");
  BranchesScreen *screen = open();
  QTest::qWait(50);
  EXPECT_TRUE(screen->isForbidden());
  ASSERT_NE(screen->emptyState(), nullptr);
  EXPECT_EQ(screen->emptyState()->title(), text(u"errors.forbidden"));
  EXPECT_EQ(screen->addAction(), nullptr);
  // signIn clears the log as its last step, so a request counted here would have come after it.
  EXPECT_EQ(requests("GET", QStringLiteral("/branches")), 0);
}

TEST_F(BranchesScreenTest, NewBranchFollowsTheRulesAndJoinsBothLists) {
  // Read before the page opens, so this shared list already exists and has to take in the new
  // branch as well as the page's cards.
  BranchesNotifier &everywhere = scope.read<BranchesNotifier>();
  BranchesScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 2; }));
  EXPECT_EQ(names(screen), (QStringList{"Main Hall", "Terrace"}));
  EXPECT_EQ(screen->cards()[0]->stateText(), text(u"branches.open"));

  tap(screen->addAction());
  ASSERT_NE(sheet(), nullptr);
  BranchEditorSheet *editor = sheet();
  type(editor->nameField(), QStringLiteral("Roof"));
  // Typing key by key shows the field lower-casing its input. The doubled hyphen stays and breaks
  // the slug rule, so the rule replaces the hint and saving is off.
  QTest::keyClicks(editor->slugField()->input(), QStringLiteral("Roof--Top"));
  EXPECT_EQ(editor->slugField()->text(), QStringLiteral("roof--top"));
  EXPECT_EQ(editor->slugLine()->text(), text(u"branches.slug_rule"));
  EXPECT_FALSE(editor->saveButton()->isTapEnabled());
  // A well-formed slug passes the local rule although it is taken; only the server's answer tells.
  type(editor->slugField(), QStringLiteral("main-hall"));
  EXPECT_EQ(editor->slugLine()->text(), text(u"branches.slug_hint"));
  ASSERT_TRUE(editor->saveButton()->isTapEnabled());

  // The server's refusal keeps the sheet and every entry.
  tap(editor->saveButton());
  ASSERT_TRUE(waitUntil([&] { return editor->errorLine()->isVisible(); }));
  EXPECT_EQ(editor->errorLine()->text(), text(u"branches.errors.slug_taken"));
  EXPECT_EQ(editor->nameField()->text(), QStringLiteral("Roof"));

  type(editor->slugField(), QStringLiteral("roof"));
  // Spaces alone count as no address: the body carries an empty string and the card shows the text
  // for a missing one.
  type(editor->addressField(), QStringLiteral("   "));
  tap(editor->saveButton());
  ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
  EXPECT_EQ(log().matching("POST", QStringLiteral("/branches")).back().body.dump(),
            R"({"slug":"roof","name":"Roof","address":""})");
  EXPECT_EQ(toastShown(), text(u"branches.created"));
  ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 3; }));
  EXPECT_EQ(screen->cards()[2]->addressText(), text(u"branches.no_address"));
  ASSERT_TRUE(waitUntil([&] { return everywhere.branches().size() == 3; }));
}

TEST_F(BranchesScreenTest, PausingABranchShowsItAndResetsTheSelection) {
  SelectedBranchNotifier &selected = scope.read<SelectedBranchNotifier>();
  BranchesScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 2; }));
  // Waits for the selection's own first value, so that it cannot arrive later and replace the
  // choice made next.
  ASSERT_TRUE(waitUntil([&] { return selected.value().has_value(); }));
  selected.select(QStringLiteral("b-terrace"));

  tap(screen->cards()[1]);
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->slugField(), nullptr);
  // The slug needs the same direction isolation here as in the sheet, or the strings would differ
  // in characters nobody sees.
  EXPECT_EQ(sheet()->slugLine()->text(),
            text(u"branches.slug_fixed",
                 {{QStringLiteral("slug"), isolatedLeftToRight(QStringLiteral("/terrace"))}}));
  type(sheet()->nameField(), QString(121, QLatin1Char('n')));
  EXPECT_TRUE(sheet()->nameRule()->isVisible());
  EXPECT_FALSE(sheet()->saveButton()->isTapEnabled());
  type(sheet()->nameField(), QStringLiteral("Terrace"));
  tap(sheet()->activeSwitch());
  EXPECT_FALSE(sheet()->isActive());
  tap(sheet()->saveButton());
  ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
  ASSERT_TRUE(waitUntil([&] {
    return screen->cards().size() == 2 &&
           screen->cards()[1]->stateText() == text(u"branches.paused");
  }));
  // A paused branch keeps its card but not the selection, which has to move from b-terrace to
  // b-hall.
  EXPECT_TRUE(waitUntil([&] { return selected.value() == QStringLiteral("b-hall"); }));
}

// A rule line appearing under a field makes the sheet taller; its body, buttons included, never
// scrolls while the window has room.
TEST_F(BranchesScreenTest, TheEditorGrowsWhenARuleLineAppears) {
  BranchesScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 2; }));
  ASSERT_TRUE(screen_check::openSheet(screen, [&] { tap(screen->cards()[1]); }));
  ModalSurface *surface = OverlayLayer::find(window.get())->topSurface();
  const auto panelHeight = [&] { return surface->panel()->panelRect().height(); };
  QScrollBar *bar = surface->frame()->scrollArea()->verticalScrollBar();
  // The height is taken before the rule line shows, so the panel has to grow by at least that
  // line's height. A scroll bar maximum of 0 means the whole body fits.
  const double before = panelHeight();
  EXPECT_EQ(bar->maximum(), 0);
  type(sheet()->nameField(), QString(121, QLatin1Char('n')));
  ASSERT_TRUE(sheet()->nameRule()->isVisible());
  EXPECT_TRUE(waitUntil([&] { return panelHeight() >= before + sheet()->nameRule()->height(); }))
      << before << " -> " << panelHeight();
  EXPECT_EQ(bar->maximum(), 0);
  // Below its height limit the panel was free to grow, so the body fits without scrolling.
  EXPECT_FALSE(surface->isAtHeightLimit());
  // Its buttons end its body, in the one part that scrolls.
  QWidget *body = surface->frame()->scrollArea()->viewport();
  EXPECT_TRUE(body->isAncestorOf(sheet()->saveButton()));
  EXPECT_TRUE(body->isAncestorOf(sheet()->deleteButton()));
}

// Closing the editor gives the keyboard back to the branch's card, also when saving has built
// the list anew.
TEST_F(BranchesScreenTest, FocusGoesBackToTheCardTheEditorWasOpenedFrom) {
  BranchesScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 2; }));
  // Finds the card by id on each call, because saving builds the cards anew and a pointer kept
  // from before would no longer be the one on the page.
  const auto cardOf = [screen](const QString &id) -> BranchCard * {
    for (BranchCard *card : screen->cards())
      if (card->branch().id() == id) return card;
    return nullptr;
  };
  // A click gives focus only in the active window: the platform's own activations, which come
  // later on a busy machine, are handled first.
  QCoreApplication::processEvents();
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  tap(cardOf(QStringLiteral("b-terrace")));
  ASSERT_NE(sheet(), nullptr);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
  EXPECT_EQ(QApplication::focusWidget(), cardOf(QStringLiteral("b-terrace")));

  tap(cardOf(QStringLiteral("b-terrace")));
  ASSERT_NE(sheet(), nullptr);
  type(sheet()->nameField(), QStringLiteral("Roof terrace"));
  tap(sheet()->saveButton());
  ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
  // The new name shows that the list has been rebuilt; only then can cardOf find the card that
  // should hold the focus.
  ASSERT_TRUE(waitUntil([&] { return names(screen) == QStringList{"Main Hall", "Roof terrace"}; }));
  EXPECT_TRUE(waitUntil(
      [&] { return QApplication::focusWidget() == cardOf(QStringLiteral("b-terrace")); }));
}

// In an Arabic sentence the fixed slug still reads "/terrace": the slash stays before the name.
TEST_F(BranchesScreenTest, FixedSlugReadsLeftToRightInsideArabicText) {
  scope.read<Translations>().setAppLocale(QStringLiteral("ar"));
  BranchesScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 2; }));
  tap(screen->cards()[1]);
  ASSERT_NE(sheet(), nullptr);
  const QString shown = sheet()->slugLine()->text();
  const int slash = shown.indexOf(QStringLiteral("/terrace"));
  ASSERT_GE(slash, 0) << shown.toStdString();
  // The text is laid out again to get glyph positions, with a right-to-left base as in an Arabic
  // paragraph. Without isolation the slash, a neutral character at the edge of the Latin word,
  // would follow the paragraph's direction and land to the right of "terrace".
  QTextLayout layout(shown, sheet()->slugLine()->font());
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  // The generous width is there to keep the text on one line, where left edges can be compared.
  line.setLineWidth(2000);
  layout.endLayout();
  // Where the glyphs of one character land.
  const auto leftOf = [&](int at) {
    const QList<QGlyphRun> runs = line.glyphRuns(at, 1);
    return runs.isEmpty() ? -1.0 : runs.front().boundingRect().left();
  };
  EXPECT_LT(leftOf(slash), leftOf(slash + 1));      // "/" before "t"
  EXPECT_LT(leftOf(slash + 1), leftOf(slash + 7));  // "t" before the last "e"
}

TEST_F(BranchesScreenTest, DeletingAsksFirstAndAFailureStaysInTheSheet) {
  BranchesScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 2; }));
  tap(screen->cards()[1]);
  ASSERT_NE(sheet(), nullptr);
  // The answer is set before the tap because the tap raises the question; each later tap gets an
  // answer of its own.
  answerNextConfirm(false);
  tap(sheet()->deleteButton());
  QTest::qWait(20);
  EXPECT_EQ(requests("DELETE", QStringLiteral("/branches/*")), 0);

  // The fault is meant for one request: the first confirmed delete is refused and leaves the sheet
  // open with its button usable, and the second goes through.
  faults().failNext("DELETE", QStringLiteral("/branches/b-terrace"), 409,
                    QStringLiteral("table_occupied"));
  answerNextConfirm(true);
  tap(sheet()->deleteButton());
  ASSERT_TRUE(waitUntil([&] { return sheet()->errorLine()->isVisible(); }));
  EXPECT_TRUE(sheet()->deleteButton()->isTapEnabled());

  answerNextConfirm(true);
  tap(sheet()->deleteButton());
  ASSERT_TRUE(waitUntil([&] { return sheet() == nullptr; }));
  EXPECT_EQ(toastShown(), text(u"branches.deleted"));
  EXPECT_TRUE(waitUntil([&] { return names(screen) == QStringList{"Main Hall"}; }));
}

}  // namespace

namespace {

class BranchesScreenLooksTest : public venue_testing::VenueScreenFixture {};

TEST_F(BranchesScreenLooksTest, PagePassesTheScreenCheckInEveryLook) {
  // Waits for both cards, so that the check sees the loaded page. The lambda returns nothing
  // because ASSERT_TRUE can only be used in a void function.
  const auto loaded = [](QWidget *page, const screen_check::ScreenLook &) {
    auto *screen = static_cast<BranchesScreen *>(page);
    ASSERT_TRUE(waitUntil([&] { return screen->cards().size() == 2; }));
  };
  // The first lambda builds a new page each time it is called. Problems come back as a list of
  // strings, so an empty list is a pass and a failure prints one per line.
  const QStringList page = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new BranchesScreen(scope); },
      {.translations = &scope.read<Translations>(), .prepare = loaded});
  EXPECT_TRUE(page.isEmpty()) << page.join('\n').toStdString();
}

}  // namespace
