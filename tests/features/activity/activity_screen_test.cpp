/*
 * Runs the activity screen in a real window against the fixture's server, using mouse clicks,
 * wheel events and scroll bar moves. A case writes its entries, opens the screen, waits until the
 * notifier is idle and the expected number of cards is there, and then acts. Texts are compared
 * with the translations rather than with fixed words. Because widgets may be replaced when the
 * list or a card changes, most steps look them up again, and a QPointer is used where a widget is
 * required to survive.
 */
#include "features/activity/activity_screen.h"
#include "activity_fixture.h"
#include "core/i18n/translations.h"
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/glass_icon_button.h"
#include "design/kit_context.h"
#include "design/modal_surface.h"
#include "design/option_picker.h"
#include "design/overlay_layer.h"
#include "design/page_scaffold.h"
#include "design/themed_label.h"
#include "design/toast.h"
#include "dev_server.h"
#include "features/activity/activity_clock.h"
#include "features/activity/activity_entry_card.h"
#include "features/activity/activity_notifier.h"
#include "features/activity/actor_filter_chip.h"
#include "features/branches/branches_notifier.h"
#include "features/common/activity_actor_filter.h"
#include "features/staff/staff_list_notifier.h"
#include "run_task.h"
#include "screen_check.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

using activity_testing::ActivityFixture;
using testing_support::waitUntil;
using namespace std::chrono_literals;

namespace {

// The ASSERT ends this helper and not the case that called it, so callers wait for the widget or
// assert it first where it may be missing.
void tapWidget(QWidget *widget) {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The scope belongs to a base class and the window to this one, so the window and the screens in
// it are destroyed before the scope they were built with.
class ActivityScreenTest : public ActivityFixture {
 protected:
  // Noon, so that every entry written "hours ago" today stays today.
  static inline const QDateTime kNow{QDate::currentDate(), QTime(12, 0)};

  // The clock is replaced before the base class signs in, so that nothing can have picked up the
  // real one. With it fixed at noon, the "today" and "yesterday" headings match the times the
  // cases write.
  void SetUp() override {
    scope.override<ActivityClock>(std::make_unique<ActivityClock>([] { return kNow; }));
    ActivityFixture::SetUp();
    window.resize(1000, 900);
    new KitContext(&window);
  }

  // The window is the screen's parent and owns it. The screen takes the window's size at this
  // moment, so a case that wants another size or layout direction sets it on the window before
  // calling this.
  ActivityScreen *open() {
    auto *screen = new ActivityScreen(scope, &window);
    screen->resize(window.size());
    window.show();
    return screen;
  }
  QString text(const char16_t *key) {
    return scope.read<Translations>().text(TextKey::composed(QString::fromUtf16(key)));
  }
  // Returns the first card with this action, or null. Cases call it again after a tap instead of
  // keeping the pointer, because opening a card or its raw view may put a new widget in its place.
  ActivityEntryCard *card(ActivityScreen *screen, const QString &action) {
    for (ActivityEntryCard *c : screen->cards())
      if (c->entry().action() == action) return c;
    return nullptr;
  }
  // A surface that has finished can still be the top one for a moment, so it counts as no picker.
  OptionList *picker() {
    ModalSurface *top = OverlayLayer::of(&window).topSurface();
    return top && !top->isFinished() ? top->findChild<OptionList *>() : nullptr;
  }
  // The card count is part of the condition because an idle notifier alone does not show that the
  // screen has drawn its answer. It also covers a next page, where the wait is for 50 cards to
  // become 100.
  bool settled(ActivityScreen *screen, int cards) {
    return !scope.read<ActivityNotifier>().isComputing() && screen->cards().size() == cards;
  }

  QWidget window;
};

// Four entries fall on three days: two today, one yesterday and one three days ago, which gives
// three headings with today's first.
TEST_F(ActivityScreenTest, DaysOpenCardsAndTheRawView) {
  clearLog();
  writeEntryAt(kNow.addDays(-3), QStringLiteral("table.created"), QStringLiteral("u-manager"),
               nullptr, Json{{"name", "Bahçe 5"}, {"capacity", 4}});
  writeEntryAt(kNow.addDays(-1), QStringLiteral("auth.login"), QStringLiteral("u-waiter"));
  writeEntryAt(kNow.addSecs(-3600), QStringLiteral("product.updated"), QStringLiteral("u-owner"),
               Json{{"price", 6500}, {"name", "Espresso"}},
               Json{{"price", 7000}, {"name", "Espresso"}});
  // Recorded directly because writeEntryAt() sets an address, and an address alone gives an entry
  // details to open. This one has no actor, values or address, so its card has to stay closed to
  // taps.
  AuditRecord bare;
  bare.action = QStringLiteral("export.started");
  server->audit().recordAt(QStringLiteral("t-demo"), bare, kNow.toMSecsSinceEpoch() * 1000);

  ActivityScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return settled(screen, 4); }));
  const QStringList days = screen->dayTitles();
  ASSERT_EQ(days.size(), 3);
  // Section labels are written in capitals.
  EXPECT_EQ(days[0].compare(text(u"activity.today"), Qt::CaseInsensitive), 0);
  EXPECT_EQ(days[1].compare(text(u"activity.yesterday"), Qt::CaseInsensitive), 0);
  EXPECT_EQ(screen->loadMoreButton(), nullptr);  // a short page

  ActivityEntryCard *product = card(screen, QStringLiteral("product.updated"));
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(product->titleText(),
            text(u"activity.actions.product_updated") + QStringLiteral(" · Espresso"));
  EXPECT_TRUE(product->metaText().startsWith(QStringLiteral("Olivia Owner · ")));
  EXPECT_TRUE(product->rowTexts().isEmpty());
  tapWidget(product);
  ASSERT_TRUE(waitUntil([&] {
    ActivityEntryCard *c = card(screen, QStringLiteral("product.updated"));
    return c && !c->rowTexts().isEmpty();
  }));
  product = card(screen, QStringLiteral("product.updated"));
  // Prices are stored in hundredths, so 6500 reads as 65.00. The name gets a row as well, although
  // it is the same before and after.
  EXPECT_EQ(product->rowTexts(),
            (QStringList{text(u"activity.fields.price") + QStringLiteral(": 65.00 → 70.00"),
                         text(u"activity.fields.name") + QStringLiteral(": Espresso → Espresso")}));
  ASSERT_NE(product->rawButton(), nullptr);
  EXPECT_EQ(product->rawButton()->label(), text(u"activity.show_raw"));
  tapWidget(product->rawButton());
  // Two texts are expected because the entry has both a before and an after object; the before
  // object comes first.
  ASSERT_TRUE(waitUntil([&] {
    ActivityEntryCard *c = card(screen, QStringLiteral("product.updated"));
    return c && c->rawTexts().size() == 2;
  }));
  product = card(screen, QStringLiteral("product.updated"));
  // The raw text shows the stored 6500 rather than the formatted price, with the keys in the order
  // they were written and an indent of two spaces.
  EXPECT_EQ(product->rawTexts().first(),
            QStringLiteral("{\n  \"price\": 6500,\n  \"name\": \"Espresso\"\n}"));
  EXPECT_EQ(product->rawButton()->label(), text(u"activity.hide_raw"));

  // An entry with nothing to open does not react.
  ActivityEntryCard *plain = card(screen, QStringLiteral("export.started"));
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->isTapEnabled());
  // Without an actor the first part of the meta line names the system instead of a person.
  EXPECT_EQ(plain->metaText().section(QStringLiteral(" · "), 0, 0), text(u"activity.system"));
}

TEST_F(ActivityScreenTest, ThePersonPickerNarrowsTheLogAndEveryoneClearsIt) {
  clearLog();
  writeEntryAt(kNow.addSecs(-60), QStringLiteral("auth.login"), QStringLiteral("u-waiter"));
  writeEntryAt(kNow.addSecs(-30), QStringLiteral("auth.login"), QStringLiteral("u-manager"));
  ActivityScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return settled(screen, 2); }));
  // The names arrive separately from the entries, so settled() does not cover them. Without this
  // wait the picker could open before it has the people to list.
  ASSERT_TRUE(waitUntil([&] { return screen->actorNames().size() >= 6; }));
  EXPECT_EQ(screen->filterChip()->label(), text(u"activity.everyone"));
  EXPECT_EQ(screen->filterChip()->clearButton(), nullptr);

  // The chip is built again once the names are in: tap the one that stays, laid out.
  QCoreApplication::processEvents();
  ASSERT_TRUE(waitUntil([&] {
    const QWidget *pill = screen->filterChip()->pill();
    return pill->isVisible() && !pill->size().isEmpty();
  }));
  tapWidget(screen->filterChip()->pill());
  ASSERT_NE(picker(), nullptr);
  QStringList labels;
  for (OptionRow *row : picker()->rows()) labels << row->label();
  // The row for everyone plus at least six people.
  ASSERT_GE(labels.size(), 7);
  EXPECT_EQ(labels[0], text(u"activity.everyone"));
  EXPECT_TRUE(picker()->rows()[0]->isSelected());
  const int wendy = int(labels.indexOf(QStringLiteral("Wendy Waiter")));
  // indexOf() gives -1 for a missing name, and row 0 is the one for everyone, so a person's row
  // has to be above 0.
  ASSERT_GT(wendy, 0);
  // The row for everyone stays on top and is left out of the comparison; the people below it are
  // sorted without regard to case.
  EXPECT_EQ(labels.mid(1), [&] {
    QStringList sorted = labels.mid(1);
    std::sort(sorted.begin(), sorted.end(),
              [](const QString &a, const QString &b) { return a.toLower() < b.toLower(); });
    return sorted;
  }());
  ASSERT_TRUE(waitUntil([&] { return picker()->rows().value(wendy)->isVisible(); }));
  tapWidget(picker()->rows().value(wendy));
  ASSERT_TRUE(waitUntil(
      [&] { return scope.read<ActivityActorFilter>().value() == QStringLiteral("u-waiter"); }));
  // One of the two entries is the waiter's, so a single card shows that the new filter has reached
  // the list.
  ASSERT_TRUE(waitUntil([&] { return settled(screen, 1); }));
  EXPECT_EQ(screen->filterChip()->label(), QStringLiteral("Wendy Waiter"));
  EXPECT_EQ(screen->cards().first()->entry().actorId(), "u-waiter");

  // Dismissing the picker keeps the person; "everyone" clears it.
  OverlayLayer::of(&window).answerNextPick(std::nullopt);
  tapWidget(screen->filterChip()->pill());
  EXPECT_EQ(scope.read<ActivityActorFilter>().value(), QStringLiteral("u-waiter"));
  OverlayLayer::of(&window).answerNextPick(0);
  tapWidget(screen->filterChip()->pill());
  ASSERT_TRUE(waitUntil([&] { return settled(screen, 2); }));
  EXPECT_EQ(scope.read<ActivityActorFilter>().value(), std::nullopt);

  // A person without entries, known to nobody: the empty state for one person.
  scope.read<ActivityActorFilter>().setValue(QStringLiteral("u-gone"));
  ASSERT_TRUE(waitUntil([&] { return screen->body()->findChild<EmptyState *>() != nullptr; }));
  EXPECT_EQ(screen->filterChip()->label(), text(u"activity.unknown_person"));
  ASSERT_NE(screen->filterChip()->clearButton(), nullptr);
  tapWidget(screen->filterChip()->clearButton());
  ASSERT_TRUE(waitUntil([&] { return settled(screen, 2); }));
}

// A raw object keeps its lines and indentation in a narrow right-to-left window: it scrolls
// sideways instead of wrapping, and the toggle above it keeps its whole pill.
TEST_F(ActivityScreenTest, TheRawViewScrollsSidewaysRatherThanWrapping) {
  clearLog();
  // At 120 characters the name's line is far wider than the 480 pixel window, so the raw view has
  // to either wrap or scroll.
  const std::string longName(120, 'x');
  writeEntryAt(kNow.addSecs(-60), QStringLiteral("product.updated"), QStringLiteral("u-owner"),
               Json{{"name", longName}, {"price", 6500}}, Json{{"name", longName}});
  window.resize(480, 900);
  window.setLayoutDirection(Qt::RightToLeft);
  ActivityScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return settled(screen, 1); }));
  tapWidget(card(screen, QStringLiteral("product.updated")));
  ASSERT_TRUE(waitUntil([&] {
    ActivityEntryCard *c = card(screen, QStringLiteral("product.updated"));
    return c && c->rawButton() && c->rawButton()->isVisible();
  }));
  GlassButton *toggle = card(screen, QStringLiteral("product.updated"))->rawButton();
  // A toggle squeezed by the layout would be lower than its own size hint.
  EXPECT_GE(toggle->height(), toggle->sizeHint().height());
  tapWidget(toggle);
  ASSERT_TRUE(waitUntil([&] {
    ActivityEntryCard *c = card(screen, QStringLiteral("product.updated"));
    return c && c->rawTexts().size() == 2 && c->isVisible();
  }));
  ActivityEntryCard *open = card(screen, QStringLiteral("product.updated"));
  // The label is found by its text, since the card holds other labels too.
  QLabel *raw = nullptr;
  for (QLabel *label : open->findChildren<QLabel *>())
    if (label->text() == open->rawTexts().first()) raw = label;
  ASSERT_NE(raw, nullptr);
  QCoreApplication::processEvents();
  // The longest line as the raw view writes it: an indent of two spaces, and a trailing comma
  // because the price follows. The label has to be at least as wide as this line, or it would be
  // wrapped or cut.
  const QString line =
      QStringLiteral("  \"name\": \"") + QString::fromStdString(longName) + QStringLiteral("\",");
  EXPECT_GE(raw->width(), raw->fontMetrics().horizontalAdvance(line));
  EXPECT_LT(raw->height(), raw->fontMetrics().lineSpacing() * 6);  // four lines, none wrapped
  // Climbs from the label and stops at the card, so that the page's own scroll area cannot be
  // taken for the sideways one.
  QScrollArea *sideways = nullptr;
  for (QWidget *up = raw->parentWidget(); up && up != open; up = up->parentWidget())
    if (auto *area = qobject_cast<QScrollArea *>(up)) sideways = area;
  ASSERT_NE(sideways, nullptr);
  // A maximum above 0 means that there really is something to scroll to; otherwise the check of
  // the starting column would prove little.
  EXPECT_GT(sideways->horizontalScrollBar()->maximum(), 0);
  // JSON reads left to right in every language: in Arabic it still opens at its first column.
  EXPECT_EQ(raw->mapTo(sideways->viewport(), QPoint()).x(), 0);
  EXPECT_LE(open->mapTo(screen, QPoint(open->width(), 0)).x(), screen->width());
}

// The name as the pill draws it.
QString chipName(const ActorFilterChip *chip) {
  // For a themed label the text shown can be a shortened form of the one it was given, so the
  // shown form is read where there is one.
  const auto *label = chip->findChild<QLabel *>(QStringLiteral("actorFilterLabel"));
  if (const auto *themed = qobject_cast<const ThemedLabel *>(label)) return themed->shownText();
  return label ? label->text() : QString();
}

TEST_F(ActivityScreenTest, ThePersonChipStaysInSightAndNamesToTheRoomItHas) {
  writeEntries(60, {QStringLiteral("u-manager")});
  ActivityScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return settled(screen, 50); }));
  QScrollBar *bar = screen->scaffold()->scrollArea()->verticalScrollBar();
  // The scroll range is meaningful only after layout. Above 1000, half of it moves the page by at
  // least 500 pixels, enough to carry a chip that scrolled along out of sight.
  ASSERT_TRUE(waitUntil([&] { return screen->isLaidOut() && bar->maximum() > 1000; }));
  bar->setValue(bar->maximum() / 2);
  // The chip is looked up on each try because it may be rebuilt. It has to lie wholly within the
  // screen and start in its top quarter, above 225 pixels for a height of 900.
  ASSERT_TRUE(waitUntil([&] {
    const ActorFilterChip *chip = screen->filterChip();
    if (!chip || !chip->isVisibleTo(screen)) return false;
    const QRect shown(chip->mapTo(screen, QPoint()), chip->size());
    return screen->rect().contains(shown) && shown.top() < screen->height() / 4;
  })) << "chip at "
      << screen->filterChip()->mapTo(screen, QPoint()).y();

  // A long name is cut only where the pill runs out of room.
  const QString name = QStringLiteral("Maximiliana Konstantinopoulou-Wetherby of the Terrace");
  // A frame of its own lets the width change without the screen around it: at 900 pixels the whole
  // name has to fit, at 300 it has to end in an ellipsis.
  QWidget frame(&window);
  auto *layout = new QVBoxLayout(&frame);
  auto *chip = new ActorFilterChip(QStringLiteral("u-long"), {{QStringLiteral("u-long"), name}},
                                   scope.read<Translations>());
  layout->addWidget(chip);
  frame.resize(900, 80);
  frame.show();
  ASSERT_TRUE(waitUntil([&] { return chip->width() > 800; }));
  EXPECT_EQ(chipName(chip), name);
  frame.resize(300, 80);
  ASSERT_TRUE(waitUntil([&] { return chip->width() <= 300; }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(chipName(chip).endsWith(QStringLiteral("…"))) << chipName(chip).toStdString();
  // Shortening the text is not enough if the pill itself still sticks out of the chip.
  EXPECT_LE(chip->pill()->geometry().right(), chip->width());
}

TEST_F(ActivityScreenTest, ScrollingNearTheEndLoadsTheNextPageOnce) {
  // Written without the fixed clock. Of 120 entries the first page shows 50, so two more pages
  // remain and the button for more is still there after the next one.
  writeEntries(120, {QStringLiteral("u-manager")}, false);
  ActivityScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return settled(screen, 50); }));
  // Names and branches in: nothing rebuilds the list behind the scrolling below.
  ASSERT_TRUE(waitUntil([&] {
    return scope.read<StaffListNotifier>().value().hasValue() &&
           scope.read<BranchesNotifier>().value().hasValue();
  }));
  GlassButton *more = screen->loadMoreButton();
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->label(), text(u"activity.load_more"));
  // Forgets the first page's request, so that the counts below cover next pages alone.
  log().clear();

  // Holding the answer for 400 ms keeps the page loading while the scroll bar moves again below.
  faults().delay("GET", QStringLiteral("/audit-logs"), 400ms, 1);
  QScrollBar *bar = screen->scaffold()->scrollArea()->verticalScrollBar();
  ASSERT_TRUE(waitUntil(
      [&] { return screen->isLaidOut() && bar->maximum() > ActivityScreen::kLoadMoreDistance; }));
  // Stops 50 pixels short of the distance at which a page is asked for. Events are processed
  // before the count, so that a request started too early would have a chance to show.
  bar->setValue(bar->maximum() - ActivityScreen::kLoadMoreDistance - 50);
  QCoreApplication::processEvents();
  EXPECT_EQ(log().count("GET", QStringLiteral("/audit-logs")), 0)  // still far from the end
      << cursorsSent().join(u',').toStdString() << " max " << bar->maximum() << " at "
      << bar->value();
  bar->setValue(bar->maximum() - 100);
  // Read straight after the scroll with no events processed in between, so the scroll itself has
  // to set loadingMore. That flag is what the further moves meet while the answer is held.
  const ActivityState *loading = scope.read<ActivityNotifier>().value().valueOrNull();
  ASSERT_TRUE(loading && loading->loadingMore)
      << " max " << bar->maximum() << " at " << bar->value();
  ASSERT_TRUE(waitUntil([&] { return log().count("GET", QStringLiteral("/audit-logs")) == 1; }));
  // Two more moves close to the end during the same load; the single cursor below shows that
  // neither asked again.
  bar->setValue(bar->maximum());
  bar->setValue(bar->maximum() - 10);
  ASSERT_TRUE(waitUntil([&] { return settled(screen, 100); }));
  EXPECT_EQ(cursorsSent().size(), 1);
  // A cursor tells a next page from a first page asked for again.
  EXPECT_FALSE(cursorsSent().first().isEmpty());

  // A failed next page keeps the list and says so in a toast.
  // Tapped only once laid out and enabled: a rebuild may still be on its way.
  ASSERT_TRUE(waitUntil([&] {
    GlassButton *button = screen->loadMoreButton();
    return button && button->isVisible() && !button->size().isEmpty() && button->isTapEnabled();
  }));
  faults().failNext("GET", QStringLiteral("/audit-logs"), 500, QStringLiteral("db_down"));
  tapWidget(screen->loadMoreButton());
  // The toast shows the general error text, not the server's code.
  ASSERT_TRUE(waitUntil([&] {
    Toast *toast = OverlayLayer::of(&window).toasts().current();
    return toast && toast->message() == text(u"errors.generic");
  }));
  EXPECT_EQ(screen->cards().size(), 100);
  // Rebuilding the list moves the scroll range about; that alone asks for no page.
  EXPECT_EQ(cursorsSent().size(), 2);
}

// An angle of 120 is one notch of an ordinary wheel, and a positive y turns it upwards. The event
// goes straight to the target, which has handled it by the time sendEvent() returns.
void wheelUp(QWidget *target) {
  const QPointF at(40, 200);
  QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

// A spin of twenty notches at the top asks once and leaves the reader's focus where it was; the
// next page goes below the cards shown, and the cards and the reader's place stay.
TEST_F(ActivityScreenTest, TheWheelAtTheTopRefreshesOnceAndLoadMoreAppendsInPlace) {
  writeEntries(120, {QStringLiteral("u-manager")}, false);
  ActivityScreen *screen = open();
  // Focus is reported only inside the active window, so hasFocus() below would fail without this.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Names and branches have to be in as well, since their arrival could rebuild the cards that are
  // watched below.
  ASSERT_TRUE(waitUntil([&] {
    return settled(screen, 50) && screen->isLaidOut() &&
           scope.read<StaffListNotifier>().value().hasValue() &&
           scope.read<BranchesNotifier>().value().hasValue();
  }));
  log().clear();
  // A QPointer turns null when its widget is deleted, so the check after the spin fails both for a
  // lost focus and for a card that was rebuilt.
  const QPointer<ActivityEntryCard> focused(screen->cards()[2]);
  focused->setFocus(Qt::TabFocusReason);
  QWidget *viewport = screen->scaffold()->scrollArea()->viewport();
  // The pauses of 10 ms let events run between notches, so the later ones meet a refresh already
  // under way or just finished instead of arriving as one burst.
  for (int notch = 0; notch < 20; ++notch) {
    wheelUp(viewport);
    QTest::qWait(10);
  }
  QTest::qWait(200);  // whatever the spin started has asked by now
  EXPECT_EQ(log().count("GET", QStringLiteral("/audit-logs")), 1);
  EXPECT_LE(log().count("GET", QStringLiteral("/staff")), 1);
  EXPECT_TRUE(focused && focused->hasFocus());

  QScrollBar *bar = screen->scaffold()->scrollArea()->verticalScrollBar();
  // With a range above 2000, position 600 leaves well over a thousand pixels below it, and the
  // next page comes from the tap alone.
  ASSERT_TRUE(waitUntil([&] { return screen->isLaidOut() && bar->maximum() > 2000; }));
  bar->setValue(600);  // far from the end: scrolling alone loads nothing
  // Both pointers watch widgets from before the load: card ten must not be deleted, and the button
  // for more must be the same widget afterwards.
  const QPointer<ActivityEntryCard> reading(screen->cards()[10]);
  const QPointer<GlassButton> more(screen->loadMoreButton());
  ASSERT_TRUE(more);
  faults().delay("GET", QStringLiteral("/audit-logs"), 150ms, 1);
  tapWidget(more);
  ASSERT_TRUE(waitUntil([&] { return settled(screen, 100); }));
  QTest::qWait(50);
  // The new cards go below the old ones, so the same scroll value still shows the same place.
  EXPECT_EQ(bar->value(), 600);
  EXPECT_TRUE(reading);  // the cards shown before stay
  EXPECT_EQ(screen->loadMoreButton(), more.data());
}

// A pull that fails says so and keeps the cards shown.
TEST_F(ActivityScreenTest, AFailedPullToastsItsErrorAndKeepsTheCards) {
  clearLog();
  // Five entries make a short page, so no next page can ask for the log and use up the failure
  // armed below.
  writeEntries(5, {QStringLiteral("u-manager")}, false);
  ActivityScreen *screen = open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_TRUE(waitUntil([&] { return settled(screen, 5) && screen->isLaidOut(); }));
  // Watches the card widget itself; an equal number of cards alone would also result from a
  // rebuilt list.
  const QPointer<ActivityEntryCard> shown(screen->cards().first());
  const qsizetype cards = screen->cards().size();
  faults().failNext("GET", QStringLiteral("/audit-logs"), 503, QStringLiteral("unavailable"));
  // Several notches as a reader would turn them, with the page already at its top, so they start a
  // refresh instead of scrolling.
  for (int notch = 0; notch < 3; ++notch) wheelUp(screen->scaffold()->scrollArea()->viewport());
  ASSERT_TRUE(waitUntil([&] {
    Toast *toast = OverlayLayer::of(&window).toasts().current();
    return toast && toast->isError();
  }));
  EXPECT_TRUE(shown);
  EXPECT_EQ(screen->cards().size(), cards);
}

TEST_F(ActivityScreenTest, AFailedFirstPageOffersARetryAndAnEmptyLogSaysSo) {
  clearLog();
  // Armed before open(), because the screen asks for the first page as soon as it is there.
  faults().failNext("GET", QStringLiteral("/audit-logs"), 500, QStringLiteral("db_down"));
  ActivityScreen *screen = open();
  EmptyState *error = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    error = screen->body()->findChild<EmptyState *>();
    return error && error->actionButton();
  }));
  EXPECT_EQ(error->actionButton()->label(), text(u"common.retry"));
  tapWidget(error->actionButton());
  // The error and the empty log use the same kind of widget, and the error may still be standing
  // right after the tap. The missing button and the title tell the two apart.
  ASSERT_TRUE(waitUntil([&] {
    EmptyState *empty = screen->body()->findChild<EmptyState *>();
    return empty && !empty->actionButton() && empty->title() == text(u"activity.empty");
  }));
}

// Repeats the setup of the screen cases with a demo company whose products and categories have
// long names.
class ActivityLongNamesTest : public ActivityScreenTest {
 protected:
  bool longNames() const override { return true; }
  // The name the long-names seed gives a product or category of the demo company.
  std::string nameOf(const char *id) {
    // Products are searched before categories, so a shared id would give the product's name. An
    // unknown id gives an empty string, which the length check in the case below would catch for
    // the product.
    TenantTables &tables = server->tables().of(QStringLiteral("t-demo"));
    for (const ProductRecord &product : tables.products)
      if (product.id == QLatin1String(id)) return product.name.toStdString();
    for (const CategoryRecord &category : tables.categories)
      if (category.id == QLatin1String(id)) return category.name.toStdString();
    return {};
  }
};

TEST_F(ActivityLongNamesTest, PassesTheScreenCheckWithACardOpenToItsRawValues) {
  clearLog();
  const std::string product = nameOf("p-espresso");
  // Makes sure that the long names are really in use; with an ordinary short name the layout check
  // would pass without having tested much.
  ASSERT_GT(product.size(), 80u);
  writeEntryAt(kNow.addDays(-2), QStringLiteral("staff.updated"), QStringLiteral("u-owner"),
               Json{{"name", "Kemal Kitchen"}, {"branch_ids", {"b-hall"}}},
               Json{{"name", "Kemal Kitchen"}, {"branch_ids", {"b-hall", "b-terrace"}}});
  writeEntryAt(kNow.addDays(-1), QStringLiteral("auth.login_failed"), QStringLiteral("u-waiter"));
  writeEntryAt(kNow.addSecs(-120), QStringLiteral("category.updated"), QStringLiteral("u-owner"),
               Json{{"name", nameOf("c-coffee")}, {"sort_order", 1}},
               Json{{"name", nameOf("c-coffee")}, {"sort_order", 2}});
  writeEntryAt(kNow.addSecs(-60), QStringLiteral("product.updated"), QStringLiteral("u-manager"),
               Json{{"price", 6500}, {"name", product}}, Json{{"price", 7000}, {"name", product}});
  // Loads the entries before the checker builds a screen, so the screens start from a filled list.
  ASSERT_TRUE(waitUntil([&] {
    return !scope.read<ActivityNotifier>().isComputing() &&
           scope.read<ActivityNotifier>().value().hasValue();
  }));
  const QStringList failures = screen_check::checkScreen(
      [&](const screen_check::ScreenLook &) { return new ActivityScreen(scope); },
      {.translations = &scope.read<Translations>(),
       .prepare =
           [&](QWidget *widget, const screen_check::ScreenLook &) {
             // The cast holds because the factory above builds nothing but an ActivityScreen.
             auto *screen = static_cast<ActivityScreen *>(widget);
             ASSERT_TRUE(
                 waitUntil([&] { return card(screen, QStringLiteral("product.updated")); }));
             // First opens the card, which brings up the toggle, and then taps the toggle to show
             // both raw objects. The card is looked up anew for each step, and the final wait
             // keeps the check from measuring a half-open card.
             tapWidget(card(screen, QStringLiteral("product.updated")));
             ASSERT_TRUE(waitUntil([&] {
               ActivityEntryCard *open = card(screen, QStringLiteral("product.updated"));
               return open && open->rawButton();
             }));
             tapWidget(card(screen, QStringLiteral("product.updated"))->rawButton());
             ASSERT_TRUE(waitUntil([&] {
               ActivityEntryCard *open = card(screen, QStringLiteral("product.updated"));
               return open && open->rawTexts().size() == 2;
             }));
           }});
  // The failures are joined one to a line, so a single run reports them together.
  EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

}  // namespace
