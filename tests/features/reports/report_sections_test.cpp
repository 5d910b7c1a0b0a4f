/*
 * Checks the product search and the rounding of shares as plain functions, then builds the
 * report's sections from small hand-written figures and reads back what they show. The figures
 * start as JSON, become a DailyReport and, where the dates matter, are wrapped with them in a
 * ReportSummary. A section mostly comes as a list of loose widgets, so these are put on one page
 * and shown before their cards, rows, bars and texts are looked up by type. Expected words are
 * taken from translation keys and expected sums from the money helper, so a reworded translation
 * does not break a test.
 */
#include "features/reports/report_sections.h"
#include "design/glass_button.h"
#include "design/kit_text.h"
#include "design/search_field.h"
#include "features/reports/adjustments_section.h"
#include "features/reports/daily_revenue_chart.h"
#include "features/reports/report_card.h"
#include "features/reports/report_kpi.h"
#include "features/reports/report_ranked_list.h"
#include "features/reports/report_rows.h"
#include "features/reports/report_search.h"
#include "features/reports/report_sections_view.h"
#include "printers.h"
#include "report_blocks_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {

TopProduct product(const QString &name, const QString &category, qint64 quantity = 1) {
  return TopProduct({name, quantity, 100 * quantity, category});
}

TEST(ReportSearchTest, TurkishCapitalsFoldToTheirPlainLetters) {
  const QList<TopProduct> products = {product("kaşar peyniri", "Kahvaltı"),
                                      product("Tost", "Kasar"), product("ızgara köfte", "Et"),
                                      product("Izgara tavuk", "Et"), product("Latte", "Kahve")};
  // Gives the names found, in the order the filter returns them; the comparisons below therefore
  // check the order as well as the matches.
  const auto names = [&](const QString &search) {
    QStringList found;
    for (const TopProduct &p : filterReportProducts(products, search)) found << p.name();
    return found;
  };
  // "Tost" does not hold the searched word in its name: it is found through its category "Kasar",
  // which matches only because ş and s fold to the same letter.
  EXPECT_EQ(names("KAŞAR"), (QStringList{"kaşar peyniri", "Tost"}));
  EXPECT_EQ(names("IZGARA"), (QStringList{"ızgara köfte", "Izgara tavuk"}));
  // The capital İ must become one plain i. Unicode's default lower case gives i followed by a
  // combining dot, which would not equal a typed "istanbul".
  EXPECT_EQ(foldSearchText("İSTANBUL ÇAĞ"), "istanbul cag");
  // A search of blanks alone counts as no search, so all five products come back.
  EXPECT_EQ(names("  ").size(), products.size());
  EXPECT_EQ(names("zzz"), QStringList());
}

TEST(ReportSearchTest, SharesRoundHalvesAwayFromZero) {
  EXPECT_EQ(reportShare(3, 4), 75);
  EXPECT_EQ(reportShare(1, 4), 25);
  // 1 of 8 is 12.5 percent and gives 13; rounding halves to the even number would give 12.
  EXPECT_EQ(reportShare(1, 8), 13);
  // A total of zero gives a share of 0 instead of a division by zero.
  EXPECT_EQ(reportShare(5, 0), 0);
}

class ReportSectionsTest : public ReportBlocksFixture {
 protected:
  // The layout makes the page the parent of each sliver, which is what lets findChildren() on the
  // returned page reach the blocks of the whole section.
  QWidget *shownSlivers(const QList<QWidget *> &slivers) {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    for (QWidget *sliver : slivers) layout->addWidget(sliver);
    return shown(page, 600);
  }
  // Collects the text of every KitText at any depth, hidden ones too, so finding a text here
  // proves that it was made, not that it can be seen.
  static QStringList texts(const QWidget *root) {
    QStringList all;
    for (const KitText *text : root->findChildren<KitText *>()) all << text->text();
    return all;
  }
  // The last argument stays empty, so whatever the sections draw in these tests comes from the two
  // dates and the report alone.
  static ReportSummary summaryOf(const DailyReport &report, QDate from, QDate to) {
    return ReportSummary(from, to, report, {});
  }
};

TEST_F(ReportSectionsTest, EmptyDayShowsZerosAndNoSales) {
  // An empty object leaves out every figure; reading it must give zeros and empty lists, not a
  // failure.
  const DailyReport empty = report("{}");
  const QDate day(2024, 3, 4);
  // The same date for both ends makes a period of one day, for which no daily chart is expected.
  QWidget *overview =
      shownSlivers(reportOverviewSection(*translations, summaryOf(empty, day, day)));
  EXPECT_TRUE(overview->findChildren<AdjustmentsSection *>().isEmpty());
  EXPECT_TRUE(overview->findChildren<DailyRevenueChart *>().isEmpty());
  EXPECT_TRUE(texts(overview).contains(QStringLiteral("—")));
  // A tile passes whether it has no change label at all or keeps one hidden. isVisibleTo() asks
  // about the label relative to its tile, whatever the state of the window.
  for (ReportKpiTile *tile : overview->findChildren<ReportKpiTile *>())
    EXPECT_TRUE(!tile->change() || !tile->change()->isVisibleTo(tile));
  EXPECT_EQ(overview->findChildren<ReportKpiRow *>().size(), 2);  // no guests row

  // The section keeps the search text and the show-all choice in this state, which its maker
  // passes in, so that a later section can start from them.
  ReportProductsState state;
  auto *products = shown(new ReportProductsSection(*translations, empty, state));
  // Without products there is nothing to search, and the section gives null for the field.
  EXPECT_EQ(products->search(), nullptr);
  EXPECT_TRUE(texts(products).contains(text(u"reports.no_sales")));

  QWidget *staff = shownSlivers(reportStaffSection(*translations, empty));
  EXPECT_TRUE(texts(staff).contains(text(u"reports.no_sales")));
  EXPECT_TRUE(staff->findChildren<ReportCard *>().isEmpty());
  QWidget *hours = shownSlivers(reportHoursSection(*translations, summaryOf(empty, day, day)));
  // The hours keep one card on an empty day, while the staff section above has none.
  EXPECT_EQ(hours->findChildren<ReportCard *>().size(), 1);
  EXPECT_TRUE(texts(hours).contains(text(u"reports.no_sales")));
  QWidget *cash = shownSlivers(reportCashSection(*translations, empty));
  EXPECT_TRUE(texts(cash).contains(text(u"reports.no_sales")));
  // The cancellations are listed even when there are none, as a count of 0 and a sum of zero.
  EXPECT_TRUE(texts(cash).contains("0 × · " + money(0)));
}

TEST_F(ReportSectionsTest, OverviewChartsSeveralDaysAndSharesBranches) {
  const DailyReport r = report(R"({"revenue": 400, "closed_bills": 4, "guests": 6,
      "by_branch": [{"name": "Hall", "bills": 3, "revenue": 300},
                    {"name": "Terrace", "bills": 1, "revenue": 100}],
      "discounts": 20})");
  // 4 to 10 March is seven days, so unlike the single day above this period gets a daily chart.
  QWidget *week = shownSlivers(
      reportOverviewSection(*translations, summaryOf(r, QDate(2024, 3, 4), QDate(2024, 3, 10))));
  EXPECT_EQ(week->findChildren<DailyRevenueChart *>().size(), 1);
  // The discounts of 20 are what brings in this section; the empty day has no adjustments and
  // leaves it out.
  EXPECT_EQ(week->findChildren<AdjustmentsSection *>().size(), 1);
  // The guests in the figures add a third row to the two of the empty day.
  EXPECT_EQ(week->findChildren<ReportKpiRow *>().size(), 3);
  const QList<ReportShareRow *> branches = week->findChildren<ReportShareRow *>();
  ASSERT_EQ(branches.size(), 2);
  // Hall has 300 of 400, so its bar is filled to 0.75, while the text beside the bars gives the
  // same share as the whole number 75.
  EXPECT_DOUBLE_EQ(branches[0]->bar()->fraction(), 0.75);
  EXPECT_DOUBLE_EQ(branches[1]->bar()->fraction(), 0.25);
  EXPECT_TRUE(texts(week).contains(text(u"reports.percent", {{"n", "75"}})));
}

// A new page makes each of its blocks once: none is made, thrown away and made again.
TEST_F(ReportSectionsTest, ANewPageMakesEveryBlockOnce) {
  // Each widget put under another while the page is made is watched for going again.
  struct Made : QObject {
    // Returns false so that the events still reach their receivers and the page is built as it
    // would be without the watcher.
    bool eventFilter(QObject *, QEvent *event) override {
      // ChildAdded can arrive while the child is still being constructed. isWidgetType() can
      // already be relied on then, but a cast to the child's own class could not.
      if (event->type() == QEvent::ChildAdded)
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
          connect(child, &QObject::destroyed, this, [this] { ++gone; });
      return false;
    }
    // A widget moved from one parent to another is connected again and would count more than once.
    // The test asks only for zero, so this does not matter.
    int gone = 0;
  } made;
  const DailyReport r = report(R"({"revenue": 400, "closed_bills": 4,
      "products": [{"name": "Tea", "quantity": 3, "revenue": 300, "category": "Drinks"}],
      "by_category": [{"name": "Drinks", "quantity": 3, "revenue": 300},
                      {"name": "Food", "quantity": 1, "revenue": 100}],
      "by_hour": [{"weekday": 1, "hour": 9, "revenue": 400, "bills": 4}]})");
  ReportProductsState state;
  // A filter on the application sees the events of the objects inside the page too, so blocks at
  // any depth are watched without being named here.
  QCoreApplication::instance()->installEventFilter(&made);
  auto *page = new ReportSectionsView(*translations,
                                      summaryOf(r, QDate(2024, 3, 4), QDate(2024, 3, 10)), state);
  // Taken off before the page is shown, so only widgets added during construction are watched.
  // Their connections stay, and one that goes while the page is being shown still counts.
  QCoreApplication::instance()->removeEventFilter(&made);
  shown(page, 600);
  EXPECT_EQ(made.gone, 0);
  EXPECT_EQ(page->products()->findChildren<ReportShareRow *>().size(), 2);
  EXPECT_NE(page->heatmap(), nullptr);
}

TEST_F(ReportSectionsTest, ProductsShowTheTopTenUntilAskedForAll) {
  // Makes 25 rows, more than the ten shown at first. Only row 7 is in the category "Kasar", which
  // leaves exactly one match for the search below.
  Json rows = Json::array();
  for (int i = 0; i < 25; ++i)
    rows.push_back({{"name", "Ürün " + std::to_string(i)},
                    {"quantity", 25 - i},
                    {"revenue", 1000},
                    {"category", i == 7 ? "Kasar" : "Diğer"}});
  const DailyReport r = DailyReport::fromJson({{"products", rows}});
  ReportProductsState state;
  auto *section = shown(new ReportProductsSection(*translations, r, state));
  EXPECT_EQ(section->shownRows(), 10);
  ASSERT_NE(section->showAllButton(), nullptr);
  EXPECT_EQ(section->showAllButton()->label(), text(u"reports.show_all", {{"n", "25"}}));
  QTest::mouseClick(section->showAllButton(), Qt::LeftButton);
  EXPECT_TRUE(state.showAllProducts);
  EXPECT_EQ(section->shownRows(), 25);
  EXPECT_EQ(section->showAllButton()->label(), text(u"reports.show_less"));

  // Typing searches; the state keeps what was typed for the next report.
  section->search()->setFocus();
  // Typed key by key; QTest only types ASCII.
  for (QChar c : QStringLiteral("KAŞAR")) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    // sendEvent() returns after the field has handled the key, so the results can be checked right
    // after the loop. The field inserts the event's text; the key code is not needed.
    QCoreApplication::sendEvent(section->search()->input(), &key);
  }
  EXPECT_EQ(state.searchText, "KAŞAR");
  EXPECT_EQ(section->shownRows(), 1);
  // One match is fewer than ten, so there is nothing more to show and the button is gone, although
  // showAllProducts is still set.
  EXPECT_EQ(section->showAllButton(), nullptr);
  state.searchText = "yok böyle";
  // A second section made from the same state starts with its search already applied, without any
  // typing.
  auto *again = shown(new ReportProductsSection(*translations, r, state));
  EXPECT_EQ(again->shownRows(), 0);
  EXPECT_TRUE(texts(again).contains(text(u"reports.no_match")));
}

TEST_F(ReportSectionsTest, CashListsMethodsWithSalesAndNamesEveryCancellation) {
  const DailyReport r = report(R"({"by_method": {"cash": 300, "card": 100},
      "collected_total": 50, "cancelled_items": 2, "cancelled_amount": 40, "void_bills": 1,
      "cancel_reasons": [{"reason": "", "quantity": 1, "amount": 20},
                         {"reason": "Late", "quantity": 1, "amount": 20}]})");
  QWidget *cash = shownSlivers(reportCashSection(*translations, r));
  // Cash and card each have sales and get a row each.
  EXPECT_EQ(cash->findChildren<ReportShareRow *>().size(), 2);
  const QStringList shown = texts(cash);
  EXPECT_TRUE(shown.contains(text(u"reports.collected")));
  // The first reason is an empty string and must still get a line, under a text that says no
  // reason was given.
  EXPECT_TRUE(shown.contains(text(u"reports.cancel_no_reason")));
  EXPECT_TRUE(shown.contains("2 × · " + money(40)));
  EXPECT_FALSE(shown.contains(text(u"reports.no_sales")));
}

// Meal vouchers take the branding colour as it was chosen, not the accent made from it; every
// count is a plain decimal number, in Arabic too.
TEST_F(ReportSectionsTest, CashTakesTheSeedForVouchersAndWritesCountsPlainly) {
  useLanguage(QStringLiteral("ar"));
  // Guards the colour check below: if the seed and the accent were equal, a bar painted in the
  // wrong one would pass as well.
  ASSERT_NE(context->palette().seed.rgb(), context->palette().accent.rgb());
  const DailyReport r = report(R"({"by_method": {"meal_voucher": 300},
      "cancelled_items": 12, "cancelled_amount": 40, "void_bills": 3,
      "cancel_reasons": [{"reason": "Late", "quantity": 12, "amount": 40}]})");
  QWidget *cash = shownSlivers(reportCashSection(*translations, r));
  const QList<ReportShareRow *> rows = cash->findChildren<ReportShareRow *>();
  ASSERT_EQ(rows.size(), 1);
  const QImage bar = rows[0]->bar()->grab().toImage();
  // Vouchers are the only method with sales, so the middle of the bar lies in its filled part and
  // not in the track.
  EXPECT_EQ(bar.pixelColor(bar.width() / 2, bar.height() / 2).rgb(), context->palette().seed.rgb());
  const QStringList shown = texts(cash);
  // The text appears twice, once for all cancelled items and once for the single reason, which
  // accounts for all 12.
  EXPECT_EQ(shown.count("12 × · " + money(40)), 2) << shown.join(" | ").toStdString();
  // Looks for a text that is exactly "3", as contains() on a string list compares whole entries; a
  // count in Arabic digits would not match.
  EXPECT_TRUE(shown.contains("3"));
}

}  // namespace
