#include "features/history/history_list.h"

#include "core/i18n/translations.h"
#include "design/kit_context.h"
#include "design/page_scaffold.h"
#include "design/section_label.h"
#include "dev_server.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/history/history_filter.h"
#include "features/history/history_notifier.h"
#include "features/history/history_row.h"
#include "features/history/history_screen.h"
#include "features/history/history_summary_card.h"
#include "history_fixture.h"
#include "run_task.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using history_testing::HistoryFixture;
using testing_support::waitUntil;

namespace {

// A long history: 400 bills of the terrace, ten minutes apart, over the last three days.
class LongHistoryTest : public HistoryFixture {
 protected:
  static constexpr int kBills = 400;

  void SetUp() override {
    HistoryFixture::SetUp();
    scope.read<Translations>().setAppLocale(QStringLiteral("en"));
    window.resize(1100, 820);
    new KitContext(&window);
    addTerraceBills(kBills, QDateTime::currentDateTime().addSecs(-600), 600);
    scope.read<HistoryFilterNotifier>().setPeriod(HistoryPeriod::last7);
    screen = new HistoryScreen(scope, &window);
    screen->resize(window.size());
    window.show();
    scope.read<SelectedBranchNotifier>().select(kTerrace);
    ASSERT_TRUE(waitUntil([&] {
      return screen->list() && screen->list()->billCount() == kBills &&
             !screen->list()->shownRows().isEmpty() && bar()->maximum() > 0;
    }));
  }
  HistoryList *list() const { return screen->list(); }
  QScrollBar *bar() const { return screen->scaffold()->scrollArea()->verticalScrollBar(); }
  QWidget *viewport() const { return screen->scaffold()->scrollArea()->viewport(); }
  // Where `widget` lies in the view's coordinates.
  QRect inView(const QWidget *widget) const {
    return QRect(widget->mapTo(viewport(), QPoint(0, 0)), widget->size());
  }
  // The bills of the rows shown, top to bottom.
  QStringList shownBills() const {
    QList<HistoryRow *> rows = list()->shownRows();
    std::sort(rows.begin(), rows.end(),
              [](const HistoryRow *a, const HistoryRow *b) { return a->y() < b->y(); });
    QStringList bills;
    for (const HistoryRow *row : rows) bills << row->entry().bill().id();
    return bills;
  }
  // Every bill in the order the server sent them (newest first), which is the order shown.
  QStringList allBills() {
    QStringList bills;
    for (const HistoryEntry &entry : scope.read<HistoryNotifier>().value().value->items)
      bills << entry.bill().id();
    return bills;
  }

  QWidget window;
  HistoryScreen *screen = nullptr;
};

// Only the bills in and near the view have a row, each where its bill lies in the list, and
// the page still reaches the oldest bill, its day caption above it.
TEST_F(LongHistoryTest, RowsFollowTheViewInOrderOverTheWholeList) {
  const QStringList bills = allBills();
  ASSERT_EQ(bills.size(), kBills);
  EXPECT_GT(list()->height(), kBills * 64);
  for (int place : {0, bar()->maximum() / 2, bar()->maximum()}) {
    SCOPED_TRACE(place);
    bar()->setValue(place);
    QApplication::processEvents();
    const QStringList shown = shownBills();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_LT(shown.size(), 60);
    // A run of consecutive bills, each row in the view or within a view's height of it.
    const qsizetype first = bills.indexOf(shown.first());
    EXPECT_EQ(bills.mid(first, shown.size()), shown);
    for (HistoryRow *row : list()->shownRows()) {
      const QRect at = inView(row);
      EXPECT_GT(at.bottom(), -viewport()->height());
      EXPECT_LT(at.top(), 2 * viewport()->height());
    }
    // The captions shown stand above the rows of their day.
    for (SectionLabel *caption : list()->findChildren<SectionLabel *>()) {
      if (!caption->isVisible()) continue;
      const int below = caption->geometry().bottom();
      const HistoryRow *next = nullptr;
      for (HistoryRow *row : list()->shownRows())
        if (row->y() > below && (!next || row->y() < next->y())) next = row;
      if (!next) continue;
      const QDate day = next->entry().closedAt()->toLocal().toQDateTime().date();
      EXPECT_TRUE(caption->text().contains(QString::number(day.day())))
          << caption->text().toStdString();
    }
  }
  EXPECT_EQ(shownBills().last(), bills.last());
  const QRect oldest = inView(list()->shownRows().last());
  EXPECT_TRUE(viewport()->rect().contains(oldest)) << oldest.y();

  // A taller window shows rows all the way down without a scroll.
  bar()->setValue(bar()->maximum() / 3);
  QApplication::processEvents();
  window.resize(1100, 2400);
  screen->resize(window.size());
  ASSERT_TRUE(waitUntil([&] { return viewport()->height() > 2000; }));
  QTest::qWait(20);
  // (Two rows' height, in case a day's caption lies there.)
  const int bottom = viewport()->height() - 200;
  const QList<HistoryRow *> shown = list()->shownRows();
  EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(),
                          [&](const HistoryRow *row) {
                            const QRect at = inView(row);
                            return at.top() >= bottom && at.top() < viewport()->height();
                          }))
      << "no row below " << bottom << " of the view; at " << bar()->value() << " of "
      << bar()->maximum() << ", rows at " << [&] {
           std::string ys;
           for (const HistoryRow *row : shown) ys += std::to_string(inView(row).y()) + " ";
           return ys;
         }();
}

// Tab goes from bill to bill in order well past the rows first made, each scrolled into view
// and named for a screen reader.
TEST_F(LongHistoryTest, TabReachesEveryBillInOrderEachNamed) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const QStringList bills = allBills();
  list()->rowAt(0)->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 60; ++i) {
    auto *row = qobject_cast<HistoryRow *>(QApplication::focusWidget());
    ASSERT_NE(row, nullptr) << "after " << i << " presses";
    ASSERT_EQ(row->entry().bill().id(), bills[i]);
    EXPECT_TRUE(viewport()->rect().intersects(inView(row)))
        << i << ": row at " << inView(row).y() << ", view " << bar()->value() << " of "
        << bar()->maximum() << ", list " << list()->height();
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(QAccessible::Name), row->accessibleText());
    EXPECT_TRUE(node->text(QAccessible::Name).contains("Garden 1"));
    QTest::keyClick(row, Qt::Key_Tab);
  }
  EXPECT_LT(list()->shownRows().size(), 60);
}

// A reload that changes a bill shows it in the row already there; a bill closed meanwhile
// joins at the top; the reader keeps their place and focus.
TEST_F(LongHistoryTest, AReloadUpdatesRowsInPlaceAndKeepsFocusAndPlace) {
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  const QStringList bills = allBills();
  bar()->setValue(bar()->maximum() / 2);
  QApplication::processEvents();
  QList<HistoryRow *> rows = list()->shownRows();
  std::sort(rows.begin(), rows.end(),
            [](const HistoryRow *a, const HistoryRow *b) { return a->y() < b->y(); });
  HistoryRow *inMiddle = nullptr;
  for (HistoryRow *row : rows)
    if (viewport()->rect().contains(inView(row))) {
      inMiddle = row;
      break;
    }
  ASSERT_NE(inMiddle, nullptr);
  const QPointer<HistoryRow> focused(inMiddle);
  const QString billId = focused->entry().bill().id();
  focused->setFocus(Qt::TabFocusReason);
  const int place = bar()->value();

  TenantTables &data = server->tables().of(QStringLiteral("t-demo"));
  for (TableSession &bill : data.sessions)
    if (bill.id == billId) bill.lines.front().unitPrice = 98765;
  addTerraceBills(1, QDateTime::currentDateTime().addSecs(-60));
  pushEvent(QStringLiteral("session.closed"), kTerrace);
  ASSERT_TRUE(waitUntil([&] { return list()->billCount() == kBills + 1; }));
  QTest::qWait(50);
  ASSERT_TRUE(focused);
  EXPECT_EQ(focused->entry().bill().id(), billId);
  EXPECT_EQ(focused->entry().bill().total(), 98765);
  EXPECT_TRUE(focused->accessibleText().contains("987")) << focused->accessibleText().toStdString();
  EXPECT_TRUE(focused->hasFocus());
  EXPECT_EQ(bar()->value(), place);
  EXPECT_EQ(screen->summary()->totals().closedCount, kBills + 1);
  EXPECT_EQ(allBills().mid(1), bills);
}

}  // namespace
