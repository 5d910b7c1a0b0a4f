/*
 * Drives a real history screen against the dev server: bills are planted, the screen is opened in
 * a bare window, and taps, keys, wheel notches or pushed events act on it. Replies arrive through
 * the event loop, so the cases poll with `waitUntil` before they look at rows, sheets or toasts.
 * The request log and the fault settings are shared with the server side, which lets a case count
 * requests, delay a reply or make one fail. Bills have to be planted before `showTerrace`, which
 * waits for the load to end.
 */
#include "features/history/history_screen.h"

#include "core/i18n/translations.h"
#include "design/app_theme.h"
#include "design/empty_state.h"
#include "design/glass_button.h"
#include "design/glass_chip.h"
#include "design/glass_text_field.h"
#include "design/kit_context.h"
#include "design/modal_surface.h"
#include "design/overlay_layer.h"
#include "design/page_scaffold.h"
#include "design/pill_badge.h"
#include "design/section_label.h"
#include "design/toast.h"
#include "dev_server.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/common/date_range_picker.h"
#include "features/history/history_detail_sheet.h"
#include "features/history/history_item_row.h"
#include "features/history/history_notifier.h"
#include "features/history/history_period_bar.h"
#include "features/history/history_row.h"
#include "features/history/history_summary_card.h"
#include "features/history/staff_names_notifier.h"
#include "history_fixture.h"
#include "printers.h"
#include "run_task.h"
#include "screen_check.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using history_testing::HistoryFixture;
using testing_support::waitUntil;

namespace {

// A failed assertion here leaves this helper alone: the case is marked failed and carries on,
// without a click on a null widget.
void tapHistory(QWidget *widget) {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// `window` belongs to the derived fixture, so it is destroyed, with the screens parented to it,
// before the members of the base fixtures.
class HistoryScreenTest : public HistoryFixture {
 protected:
  void SetUp() override {
    HistoryFixture::SetUp();
    scope.read<Translations>().setAppLocale(QStringLiteral("en"));
    window.resize(1100, 820);
    // Owned by the window; cases that change the theme or the money format find it again with
    // `findChild`.
    new KitContext(&window);
  }
  // No layout manages the screen, so it is given the window's size by hand. Showing the window
  // also shows children made before it; once the window stands, a new screen stays hidden until
  // `show()` is called on it.
  HistoryScreen *open() {
    auto *screen = new HistoryScreen(scope, &window);
    screen->resize(window.size());
    window.show();
    return screen;
  }
  void showTerrace() {
    scope.read<SelectedBranchNotifier>().select(kTerrace);
    // Both conditions count: a view can hold a value while a newer load is still running.
    ASSERT_TRUE(waitUntil([&] {
      const HistoryView &view = scope.read<HistoryNotifier>().value();
      return view.value && !view.loading;
    }));
  }
  // Looks the key up in the locale set at that moment, so expectations follow the translations
  // instead of repeating their English words.
  QString text(const char16_t *key) {
    return scope.read<Translations>().text(TextKey::composed(QString::fromUtf16(key)));
  }
  // Empty until the staff list has arrived, so a poll on `contains` stays false in the meantime.
  StaffNames names() { return scope.read<StaffNamesNotifier>().value().valueOr({}); }
  // Looks at the topmost surface alone and treats a finished one as gone, so a null answer means
  // the sheet was dismissed even if its widget has not been deleted yet.
  HistoryDetailSheet *detail() {
    ModalSurface *top = OverlayLayer::of(&window).topSurface();
    return top && !top->isFinished() ? top->findChild<HistoryDetailSheet *>() : nullptr;
  }
  // Searches afresh on each call, so callers need not hold a pointer across a reload; null when
  // the bill has no row.
  HistoryRow *rowOf(HistoryScreen *screen, const QString &billId) {
    for (HistoryRow *row : screen->rows())
      if (row->entry().bill().id() == billId) return row;
    return nullptr;
  }

  QWidget window;
};

TEST_F(HistoryScreenTest, DayGroupsUnderTheTotalsWithTimesPeopleAndMethods) {
  const QString detailed = addDetailedTerraceBill();
  // Closed at 20:00, 19:59 and 19:58, well away from midnight, so the three share one day caption.
  addTerraceBills(3, QDateTime(QDate::currentDate().addDays(-3), QTime(20, 0)));
  // The staff list answers after the bills are shown.
  faults().delay("GET", QStringLiteral("/staff"), std::chrono::milliseconds(400), 1);
  HistoryScreen *screen = open();
  showTerrace();
  ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 4; }));

  const QList<SectionLabel *> days = screen->body()->findChildren<SectionLabel *>();
  ASSERT_EQ(days.size(), 2);  // yesterday, then three days ago
  HistoryRow *row = rowOf(screen, detailed);
  ASSERT_NE(row, nullptr);
  // Cash was paid, reversed and paid again, yet the row names it once.
  EXPECT_EQ(row->methodsText(), text(u"bill.cash") + " + " + text(u"bill.card"));
  // The time is the closing one; the bill was opened at 13:00.
  EXPECT_TRUE(row->lineText().startsWith("13:21 · 21 min")) << row->lineText().toStdString();
  // The screen asks for the staff list itself and names the waiters once it answers.
  ASSERT_TRUE(waitUntil([&] {
    HistoryRow *named = rowOf(screen, detailed);
    return named && named->lineText().endsWith(" · Wendy Waiter");
  })) << rowOf(screen, detailed)->lineText().toStdString();
  // Four rows share one staff request.
  EXPECT_EQ(requests("GET", QStringLiteral("/staff")), 1);
  row = rowOf(screen, detailed);

  HistorySummaryCard *summary = screen->summary();
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->totals().closedCount, 4);
  ASSERT_EQ(summary->methodTexts().size(), 2);
  EXPECT_TRUE(summary->methodTexts()[0].startsWith(text(u"bill.cash")));
  // 50000 net from the detailed bill plus 3 × 6000 makes 68000; the reversal has to be subtracted,
  // or cash would come to 118000 or more.
  EXPECT_EQ(summary->totals().byMethod.value("cash"), 50000 + 3 * 6000);
  // 81 minutes over four bills is 20.25, shown as whole minutes.
  EXPECT_EQ(summary->averageText(), "20 min");  // 21, 20, 20, 20
  // Four bills fit in the first page, so there is nothing more to load.
  EXPECT_EQ(screen->loadMoreButton(), nullptr);
}

// The painted extent of a widget's own drawing.
QRect inkOf(QWidget *widget) {
  // Starts fully transparent, so any pixel with alpha left after the render was painted by the
  // widget.
  QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  // Passing `DrawChildren` alone leaves out the default window background, which would fill the
  // image and make the ink as large as the widget.
  widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  // Uniting a null rectangle with a pixel gives that pixel, so the result stays empty if nothing
  // was drawn.
  QRect ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) ink |= QRect(x, y, 1, 1);
  return ink;
}

// A large revenue shrinks to a narrow card instead of being cut at its edge, and sits at the
// reading start of the page in either direction.
TEST_F(HistoryScreenTest, TheRevenueShrinksToTheCardFromTheReadingStart) {
  for (const QString &locale : {QStringLiteral("en"), QStringLiteral("ar")}) {
    SCOPED_TRACE(locale.toStdString());
    Translations &translations = scope.read<Translations>();
    translations.setAppLocale(locale);
    HistoryTotals totals;
    // Amounts are in hundredths, so this is 9,876,543,210.12: it fits a card 1000 wide but not one
    // 200 wide.
    totals.revenue = 987654321012;
    auto *card = new HistorySummaryCard(totals, false, translations, &window);
    window.setLayoutDirection(translations.layoutDirection());
    window.show();
    // Needed from the second locale on, when the window is already visible and a new child would
    // stay hidden.
    card->show();
    auto *revenue = card->findChild<QWidget *>(QStringLiteral("historyRevenue"));
    ASSERT_NE(revenue, nullptr);
    const bool rtl = locale == "ar";
    // The wide card gives the amount at its full size, the measure for the narrow one below.
    card->resize(1000, 400);
    QApplication::processEvents();
    const QRect wide = inkOf(revenue);
    ASSERT_FALSE(wide.isEmpty());
    if (rtl)
      EXPECT_GT(wide.right(), revenue->width() - 8) << wide.right() << " of " << revenue->width();
    else
      EXPECT_LT(wide.left(), 8);
    card->resize(200, 400);
    QApplication::processEvents();
    // Premise of the checks that follow: the label must now be narrower than the full-size amount,
    // or no shrinking would be needed.
    ASSERT_LT(revenue->width(), wide.width());
    const QRect narrow = inkOf(revenue);
    // Smaller glyphs, centred on the same line: a cut amount keeps the wide one's top.
    EXPECT_GT(narrow.top(), wide.top() + 1);
    EXPECT_LE(narrow.width(), revenue->width());
    // Removes the card before the next locale puts another into the same window.
    delete card;
  }
}

// A voided bill wears its pill beside the table's name, drawn in the window's own look: on the
// reading side of the name in either direction and readable on the dark card.
TEST_F(HistoryScreenTest, AVoidedBillWearsItsPillBesideTheTableName) {
  addTerraceBills(1, QDateTime(QDate::currentDate().addDays(-1), QTime(20, 0)));
  // `addTerraceBills` appends, so the last session is the one just planted, whatever else the
  // table holds.
  server->tables().of(QStringLiteral("t-demo")).sessions.back().status = QStringLiteral("void");
  window.findChild<KitContext *>()->setTheme(buildAppTheme(Brightness::dark));
  const QString voided = text(u"history.status_void");
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
    window.setLayoutDirection(direction);
    HistoryScreen *screen = open();
    screen->show();  // the window already stands after the first direction
    showTerrace();
    // Waits for the row to be laid out as well as made; text positions read at a width of a few
    // pixels would mean nothing.
    ASSERT_TRUE(waitUntil([&] {
      return screen->rows().size() == 1 && screen->rows().first()->isVisible() &&
             screen->rows().first()->width() > 300;
    }));
    HistoryRow *row = screen->rows().first();
    // Both stay empty unless their exact text is painted, and the assertion after the loop needs
    // both.
    std::optional<screen_check::PaintedText> table, pill;
    for (const screen_check::PaintedText &painted : screen_check::paintedTexts(row)) {
      if (painted.text == QStringLiteral("Garden 1")) table = painted;
      if (painted.text == voided) pill = painted;
    }
    ASSERT_TRUE(table && pill);
    // The name starts the row, the pill follows it.
    if (direction == Qt::RightToLeft) {
      EXPECT_GT(table->rect.right(), row->width() - 24);
      EXPECT_LT(pill->rect.right(), table->rect.left());
    } else {
      EXPECT_LT(table->rect.left(), 24);
      EXPECT_GT(pill->rect.left(), table->rect.right());
    }
    // A pill on the name's own line has its centre within three pixels of the name's centre.
    EXPECT_NEAR(pill->rect.center().y(), table->rect.center().y(), 3);
    // A row with no measurable text counts as contrast 0 and fails.
    EXPECT_GE(screen_check::lowestContrast(row).value_or(0), 4.5);
    // Name and pill are painted by the row itself, so no child widget may stand in for them.
    EXPECT_TRUE(row->findChildren<QWidget *>().isEmpty());
    // The next direction opens a new screen in the same window, and the old one would lie under
    // it.
    delete screen;
  }
}

// Differs from its parent in this one setting. The case copies the names out of the server's
// tables, so its bills carry whatever the setting puts there.
class HistoryLongNamesTest : public HistoryScreenTest {
 protected:
  bool longNames() const override { return true; }
};

// The terrace's bills under the long names (a table, a product, the waiter), one of them voided:
// the list, the detail of the long bill and an empty period.
TEST_F(HistoryLongNamesTest, TheListTheDetailAndTheEmptyPeriodPassTheScreenCheck) {
  TenantTables &data = server->tables().of(QStringLiteral("t-demo"));
  // Generic over the record type, since tables and products both have an `id` and a `name`; an
  // unknown id gives an empty string.
  const auto nameOf = [](const auto &records, const char *id) {
    for (const auto &record : records)
      if (record.id == QLatin1String(id)) return record.name;
    return QString();
  };
  // Set before a screen is made, because the screen asks for the staff list itself and has to
  // receive the long name.
  server->store().findUser(QStringLiteral("u-waiter"))->name =
      QStringLiteral("Wendy Alexandra Montgomery-Karaosmanoğlu");
  const QString longBill = addDetailedTerraceBill();
  // A planted bill carries its own copies of the table and product names, so the stored bill is
  // edited here.
  for (TableSession &bill : data.sessions)
    if (bill.id == longBill) {
      bill.tableName = nameOf(data.tables, "t-h1");
      bill.lines.front().productName = nameOf(data.products, "p-espresso");
    }
  addTerraceBills(3, QDateTime(QDate::currentDate().addDays(-3), QTime(20, 0)));
  // The last one planted is the oldest of the three, closed at 19:58.
  data.sessions.back().status = QStringLiteral("void");
  // The notifier loads without a screen; the screens are made later by the check itself.
  showTerrace();
  // Runs the screen check on fresh screens and returns its complaints. `then` acts on a screen
  // once its content is ready, for example to open a sheet; an empty function checks the page as
  // it stands.
  const auto check = [&](std::function<void(HistoryScreen *)> then) {
    return screen_check::checkScreen(
        [&](const screen_check::ScreenLook &) { return new HistoryScreen(scope); },
        {.translations = &scope.read<Translations>(),
         .prepare =
             [&](QWidget *screen, const screen_check::ScreenLook &) {
               auto *history = static_cast<HistoryScreen *>(screen);
               // The waiters named, or the period empty.
               ASSERT_TRUE(waitUntil([&] {
                 HistoryRow *row = rowOf(history, longBill);
                 // One condition serves both uses. In the empty period the long bill never gets a
                 // row, so waiting for its waiter alone would time out.
                 return (row && row->lineText().endsWith(u"Karaosmanoğlu")) ||
                        history->body()->findChild<EmptyState *>() != nullptr;
               }));
               if (then) then(history);
             }});
  };
  QStringList failures = check({});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
  failures = check([&](HistoryScreen *screen) {
    // The row is looked up inside the tap, on the screen being checked, as each check makes its
    // own.
    ASSERT_TRUE(screen_check::openSheet(screen, [&] { tapHistory(rowOf(screen, longBill)); }));
    ASSERT_NE(OverlayLayer::of(screen->window()).topSurface()->findChild<HistoryDetailSheet *>(),
              nullptr);
  });
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
  // The planted bills are from yesterday and three days ago, so today leaves the terrace empty.
  scope.read<HistoryFilterNotifier>().setPeriod(HistoryPeriod::today);
  ASSERT_TRUE(waitUntil([&] {
    return scope.read<HistoryNotifier>().value().value &&
           !scope.read<HistoryNotifier>().value().loading;
  }));
  failures = check({});
  EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
}

TEST_F(HistoryScreenTest, TheDetailShowsReversalsTheCancelledLineAndKitchenStates) {
  const QString detailed = addDetailedTerraceBill();
  // Not the kit's default money format, so a line formatted before it reached the window shows.
  window.findChild<KitContext *>()->setMoney(QStringLiteral("en"), QStringLiteral("TRY"));
  HistoryScreen *screen = open();
  showTerrace();
  // Opened once the staff list has named the waiters.
  ASSERT_TRUE(waitUntil([&] {
    HistoryRow *row = rowOf(screen, detailed);
    return row && row->lineText().endsWith("Wendy Waiter");
  }));
  tapHistory(rowOf(screen, detailed));
  ASSERT_TRUE(waitUntil([&] { return detail() != nullptr; }));
  HistoryDetailSheet *sheet = detail();
  EXPECT_EQ(sheet->statusText(), text(u"history.status_closed"));
  // Labels are gathered in order, so the comparison also fixes the sequence of the facts and that
  // none is added.
  QStringList labels;
  for (const auto &[label, value] : sheet->facts()) labels << label;
  EXPECT_EQ(labels, (QStringList{text(u"history.opened_at"), text(u"history.closed_at"),
                                 text(u"history.duration"), text(u"history.waiter"),
                                 text(u"history.closed_by")}));
  // Staff names replace the stored ids: `u-manager` closed the bill.
  EXPECT_EQ(sheet->facts().last().second, "Mehmet Manager");
  const QStringList lines = sheet->totalLines();
  // One line for the tip and four for the payments: cash, its reversal, cash again, card. Label
  // and amount are separated by a bar.
  ASSERT_EQ(lines.size(), 5);
  EXPECT_TRUE(lines[0].startsWith(text(u"bill.tip") + "|+")) << lines[0].toStdString();
  // A tip of 250 reads 2.50; either decimal mark passes here.
  EXPECT_TRUE(lines[0].contains(QRegularExpression("2[.,]50"))) << lines[0].toStdString();
  // Index 2 is the second payment, after the tip and the first cash; the part before the bar is
  // its label.
  EXPECT_EQ(lines[2].section('|', 0, 0), text(u"bill.cash") + " · " + text(u"bill.reversal"));

  const QList<HistoryItemRow *> items = sheet->findChildren<HistoryItemRow *>();
  // In the order of the bill's lines: latte, burger, baklava. The cancelled burger keeps its
  // place.
  ASSERT_EQ(items.size(), 3);
  EXPECT_NE(items[0]->prepPill(), nullptr);  // the ready latte
  EXPECT_TRUE(items[1]->nameLabel()->font().strikeOut());
  ASSERT_NE(items[1]->struckAmount(), nullptr);
  // Wants a point and two final digits, as in 345.00, so an amount written with a decimal comma
  // fails.
  EXPECT_TRUE(items[1]->struckAmount()->text().contains(QRegularExpression("\\d\\.\\d\\d$")))
      << "in the window's money format: " << items[1]->struckAmount()->text().toStdString();
  EXPECT_EQ(items[1]->prepPill(), nullptr);
  ASSERT_NE(items[1]->subLine(), nullptr);
  // The burger was cancelled without a reason, so the placeholder is filled with nothing.
  EXPECT_EQ(items[1]->subLine()->text(), text(u"bill.cancelled_reason").replace("{reason}", ""));
  EXPECT_EQ(items[2]->prepPill()->labelColour().isValid(), true);
  EXPECT_TRUE(items[2]->subLine()->text().startsWith("Extra pistachio"));
  // Amounts written into the sheet's labels are in the window's money format too.
  for (QLabel *label : sheet->findChildren<QLabel *>())
    EXPECT_FALSE(label->text().contains(QRegularExpression("\\d,\\d\\d(?!\\d)")))
        << label->text().toStdString();
  // A manager may not reopen bills.
  EXPECT_EQ(sheet->reopenForm(), nullptr);
}

// Nothing is planted, so the terrace has no bills in any period.
TEST_F(HistoryScreenTest, AnEmptyPeriodSaysSoAndTheWholeHistoryOnlyThatItIsEmpty) {
  HistoryScreen *screen = open();
  showTerrace();
  ASSERT_TRUE(waitUntil([&] { return screen->body()->findChild<EmptyState *>() != nullptr; }));
  EXPECT_EQ(screen->body()->findChild<EmptyState *>()->title(), text(u"history.empty"));
  // With the filter untouched there is a title but no message; the message belongs to a chosen
  // period.
  EXPECT_FALSE(screen->body()->findChild<EmptyState *>()->message());

  tapHistory(screen->periodBar()->chips()[2]);  // yesterday
  ASSERT_TRUE(waitUntil([&] {
    EmptyState *empty = screen->body()->findChild<EmptyState *>();
    // An empty state already stands before the tap, so its presence proves nothing; the changed
    // message shows that the new period has arrived.
    return empty && empty->message() == text(u"history.empty_period");
  }));
  EXPECT_EQ(scope.read<HistoryFilterNotifier>().value().period, HistoryPeriod::yesterday);
  EXPECT_TRUE(screen->periodBar()->chips()[2]->isSelected());
}

TEST_F(HistoryScreenTest, PickingABranchAndAPeriodByTapKeepsThePageStanding) {
  addTerraceBills(2, QDateTime::currentDateTime().addDays(-1));
  HistoryScreen *screen = open();
  ASSERT_TRUE(waitUntil([&] { return !screen->rows().isEmpty(); }));
  // The answer is queued before the tap, which then picks entry 1, the terrace, without a list to
  // click through.
  OverlayLayer::of(&window).answerNextPick(1);
  tapHistory(screen->findChild<QWidget *>(QStringLiteral("branchPicker")));
  ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 2; }));
  EXPECT_EQ(screen->scaffold()->subtitle(), "Terrace");
  tapHistory(screen->periodBar()->chips()[1]);  // today: nothing on the terrace
  ASSERT_TRUE(waitUntil([&] { return screen->body()->findChild<EmptyState *>() != nullptr; }));
  // A retry from the error view replaces the view it was tapped in.
  faults().failNext("GET", kTerracePath, 503, QStringLiteral("unavailable"));
  // Moves to a period that takes in yesterday; its request meets the fault set above.
  tapHistory(screen->periodBar()->chips()[3]);
  ASSERT_TRUE(waitUntil([&] {
    EmptyState *error = screen->body()->findChild<EmptyState *>();
    // The empty view of the previous period is an `EmptyState` too; the button is what tells the
    // error apart.
    return error && error->actionButton();
  }));
  tapHistory(screen->body()->findChild<EmptyState *>()->actionButton());
  // The fault was for one request, so the retry gets through and both bills return.
  ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 2; }));
}

TEST_F(HistoryScreenTest, TheCustomPickerSpansThreeYearsAndSetsTheRange) {
  // 2025 has no 29 February, so the date moves on to 1 March; an ordinary date keeps its day and
  // month.
  EXPECT_EQ(DateRangePicker::threeYearsBefore(QDate(2028, 2, 29)), QDate(2025, 3, 1));
  EXPECT_EQ(DateRangePicker::threeYearsBefore(QDate(2026, 12, 16)), QDate(2023, 12, 16));
  HistoryScreen *screen = open();
  tapHistory(screen->periodBar()->chips().last());
  DateRangePicker *picker = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    ModalSurface *top = OverlayLayer::of(&window).topSurface();
    // Written by the poll and used after it, so `picker` has to be declared outside the lambda.
    picker = top ? top->findChild<DateRangePicker *>() : nullptr;
    return picker != nullptr;
  }));
  const QDate today = QDate::currentDate();
  EXPECT_EQ(picker->calendar()->maximumDate(), today);
  // The later day is picked first on purpose: the expected range still runs from five days ago to
  // two days ago.
  picker->pick(today.addDays(-2));
  picker->pick(today.addDays(-5));
  tapHistory(picker->saveButton());
  const HistoryFilter expected{HistoryPeriod::custom, today.addDays(-5), today.addDays(-2)};
  ASSERT_TRUE(waitUntil([&] { return scope.read<HistoryFilterNotifier>().value() == expected; }));
  // A separate wait, since the chip may follow the filter's change a little later.
  ASSERT_TRUE(waitUntil([&] { return screen->periodBar()->chips().last()->isSelected(); }));
}

// Sends one upward notch, an angle delta of 120, straight to the widget. The event is handled
// before `sendEvent` returns, but what it starts is not finished then.
void wheelUp(QWidget *target) {
  const QPointF at(40, 200);
  QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

// A spin of twenty notches at the top asks once and a closed bill refreshes under the reader
// without taking their focus; "Load more" puts the older bills below the shown ones, and the
// rows and the reader's place stay where they were.
TEST_F(HistoryScreenTest, TheWheelAtTheTopRefreshesOnceAndLoadMoreAppendsInPlace) {
  // Two pages hold 60 bills, so 75 leave 15 over and the button still has work after one tap.
  addTerraceBills(75, QDateTime::currentDateTime().addDays(-1), 600);
  HistoryScreen *screen = open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  showTerrace();
  ASSERT_TRUE(waitUntil([&] {
    // The staff names are awaited too, so their first request falls before the log is cleared.
    return screen->rows().size() == HistoryNotifier::kWholePage &&
           !scope.read<StaffNamesNotifier>().value().isLoading();
  }));
  log().clear();
  QWidget *viewport = screen->scaffold()->scrollArea()->viewport();
  // Short pauses let the event loop run between notches, so a refresh already under way meets the
  // later ones.
  for (int notch = 0; notch < 20; ++notch) {
    wheelUp(viewport);
    QTest::qWait(10);
  }
  QTest::qWait(200);  // whatever the spin started has asked by now
  EXPECT_EQ(log().count("GET", kTerracePath), 1);
  EXPECT_LE(log().count("GET", QStringLiteral("/staff")), 1);

  // A `QPointer` turns null when its widget is deleted, so a row that was rebuilt instead of
  // updated is caught.
  const QPointer<HistoryRow> focused(screen->rows()[3]);
  focused->setFocus(Qt::TabFocusReason);
  pushEvent(QStringLiteral("session.closed"), kTerrace);
  // One request from the wheel and one from the event.
  ASSERT_TRUE(waitUntil([&] { return log().count("GET", kTerracePath) == 2; }));
  // The log shows the request, not its reply; the pause gives the rows time to take the reply.
  QTest::qWait(100);
  EXPECT_TRUE(focused && focused->hasFocus());

  QScrollBar *bar = screen->scaffold()->scrollArea()->verticalScrollBar();
  // A scroll bar clamps to its maximum, so setting 800 on a shorter page would leave the reader
  // somewhere else.
  ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 800; }));
  bar->setValue(800);
  const QPointer<HistoryRow> reading(screen->rows()[20]);
  const QPointer<GlassButton> more(screen->loadMoreButton());
  ASSERT_TRUE(more);
  // Holds the older page back for a while, so the page stands in its loading state before the rows
  // are added.
  faults().delay("GET", kTerracePath, std::chrono::milliseconds(150), 1);
  tapHistory(more);
  ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 2 * HistoryNotifier::kWholePage; }));
  QTest::qWait(50);
  EXPECT_EQ(bar->value(), 800);
  EXPECT_TRUE(reading);  // the rows shown before stay
  // The same button widget remains, as there are still bills to load.
  EXPECT_EQ(screen->loadMoreButton(), more.data());
  // The totals cover the 60 bills loaded so far, not the 75 stored.
  EXPECT_EQ(screen->summary()->totals().closedCount, 60);
}

// The staff list often answers after the bills: its names are written into the rows shown,
// which stay the same widgets under the reader's focus and a tap on its way.
TEST_F(HistoryScreenTest, StaffNamesArrivingAfterTheBillsNameTheRowsInPlace) {
  addTerraceBills(3, QDateTime::currentDateTime().addDays(-1));
  // Long enough for the bills to be shown first; the assertion on `isLoading` below confirms it.
  faults().delay("GET", QStringLiteral("/staff"), std::chrono::milliseconds(1500), 1);
  HistoryScreen *screen = open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  showTerrace();
  ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 3; }));
  ASSERT_TRUE(scope.read<StaffNamesNotifier>().value().isLoading()) << "the names came first";
  const QPointer<HistoryRow> row(screen->rows()[1]);
  EXPECT_FALSE(row->lineText().contains(QStringLiteral("Wendy Waiter")));
  row->setFocus(Qt::TabFocusReason);

  // Given five seconds because the reply alone is held for one and a half.
  ASSERT_TRUE(waitUntil([&] { return names().contains(QStringLiteral("u-waiter")); },
                        std::chrono::seconds(5)));
  QTest::qWait(50);  // the body takes a change on the next turn of the loop
  ASSERT_TRUE(row) << "the row was made anew";
  EXPECT_TRUE(row->lineText().endsWith(QStringLiteral("Wendy Waiter")))
      << row->lineText().toStdString();
  // The spoken text has to be renewed along with the painted line.
  EXPECT_TRUE(row->accessibleText().contains(QStringLiteral("Wendy Waiter")));
  EXPECT_TRUE(row->hasFocus());
  EXPECT_EQ(screen->rows().size(), 3);
}

// A pull that fails says so and keeps the bills shown.
TEST_F(HistoryScreenTest, AFailedPullToastsItsErrorAndKeepsTheBills) {
  addTerraceBills(5, QDateTime::currentDateTime().addDays(-1));
  HistoryScreen *screen = open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  showTerrace();
  ASSERT_TRUE(waitUntil([&] { return screen->rows().size() == 5; }));
  const QPointer<HistoryRow> shown(screen->rows().first());
  log().clear();
  faults().failNext("GET", kTerracePath, 503, QStringLiteral("unavailable"));
  // Three notches, yet one request is expected below, as a spin counts as a single pull.
  for (int notch = 0; notch < 3; ++notch) wheelUp(screen->scaffold()->scrollArea()->viewport());
  ASSERT_TRUE(waitUntil([&] {
    Toast *toast = OverlayLayer::of(&window).toasts().current();
    return toast && toast->isError();
  }));
  EXPECT_EQ(log().count("GET", kTerracePath), 1);
  // The row must be the same widget as before, not an equal one made after the failure.
  EXPECT_TRUE(shown);
  EXPECT_EQ(screen->rows().size(), 5);
}

// Signs in as the owner on top of the inherited manager session, because the sheet offers the
// manager no form for reopening a bill.
class HistoryReopenTest : public HistoryScreenTest {
 protected:
  void SetUp() override {
    HistoryScreenTest::SetUp();
    // The owner's sign-in loads the branches again, which resets the selection.
    SelectedBranchNotifier &selected = scope.read<SelectedBranchNotifier>();
    bool reset = false;
    // Connected before the sign-in, so a reset that happens during it is seen too.
    const auto connection =
        QObject::connect(&selected, &NotifierBase::changed, [&reset] { reset = true; });
    signIn("owner@demo.example", "owner-demo-pass");
    // The result is ignored: the wait ends at the reset or after half a second, and the set-up
    // goes on either way.
    waitUntil([&] { return reset; }, std::chrono::milliseconds(500));
    // The slot writes to the local `reset` by reference, so it must not outlive this function.
    QObject::disconnect(connection);
  }
};

TEST_F(HistoryReopenTest, AReopenedBillLeavesTheSheetToastsAndReloadsTheList) {
  const QString detailed = addDetailedTerraceBill();
  HistoryScreen *screen = open();
  showTerrace();
  ASSERT_TRUE(waitUntil([&] { return rowOf(screen, detailed) != nullptr; }))
      << screen->rows().size() << " rows, branch "
      << scope.read<SelectedBranchNotifier>().value().value_or("none").toStdString();
  tapHistory(rowOf(screen, detailed));
  // The sheet can be there without its form, so both are awaited before the form is used.
  ASSERT_TRUE(waitUntil([&] { return detail() && detail()->reopenForm(); }));
  ReopenBillForm *form = detail()->reopenForm();
  // The first tap reveals the reason field; the second one, after the typing, sends the request.
  tapHistory(form->button());
  ASSERT_TRUE(form->isReasonShown());
  QTest::keyClicks(form->reasonField()->input(), "Wrong table");
  // Cleared just before sending, so the counts below belong to the reopening.
  log().clear();
  tapHistory(form->button());
  // If the sheet stays, the failure message carries the current toast, which may hold the server's
  // answer.
  ASSERT_TRUE(waitUntil([&] { return detail() == nullptr; })) << [&] {
    Toast *toast = OverlayLayer::of(&window).toasts().current();
    return toast ? toast->message().toStdString() : std::string("no toast");
  }();
  // The reopened bill is no longer closed, so the reloaded history has no row for it.
  ASSERT_TRUE(waitUntil([&] { return rowOf(screen, detailed) == nullptr; }));
  EXPECT_EQ(log().count("POST", QStringLiteral("/sessions/") + detailed + "/reopen"), 1);
  const Json body = log().matching("POST", QStringLiteral("/sessions/*/reopen"))[0].body;
  EXPECT_EQ(body["reason"], "Wrong table");
  // Polled, since the toast may come after the sheet has gone, and compared by its text so that
  // another toast does not pass.
  ASSERT_TRUE(waitUntil([&] {
    Toast *toast = OverlayLayer::of(&window).toasts().current();
    return toast && toast->message() == text(u"bill.reopened");
  }));
  // The floor of the branch asks for its tables again.
  ASSERT_TRUE(waitUntil([&] { return log().count("GET", "/branches/b-terrace/tables") >= 1; }));
}

}  // namespace
