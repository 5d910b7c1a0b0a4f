/*
 * Checks the figures and texts worked out from history entries: totals, groups by day, names of
 * staff, durations and range labels. A shared builder makes each entry from a fixed opening time,
 * so a test varies just the minutes, money, status or waiters it is about. No requests are
 * involved; only the text test needs a state scope, for its translations.
 */
#include "features/history/history_figures.h"
#include "core/i18n/translations.h"
#include "core/state/state_scope.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A bill opened at 12:00 local time on 1 March 2026 and closed `minutes` later (none: not
// known), paid as given.
HistoryEntry figuresEntry(std::optional<int> minutes, qint64 total,
                          QList<std::pair<const char *, qint64>> payments = {},
                          BillStatus status = BillStatus::closed, QStringList waiters = {}) {
  Bill::Fields bill;
  bill.id = QStringLiteral("s");
  bill.status = status;
  bill.total = total;
  bill.openedAt = DateTime::local(2026, 3, 1, 12);
  for (const auto &[method, amount] : payments)
    bill.payments.append(Payment({QString::fromLatin1(method), amount, {}, {}}));
  // Each id becomes a bill line of its own, so repeated and empty ids reach the code under test as
  // given.
  for (const QString &waiter : waiters) {
    BillItem::Fields item;
    item.waiterId = waiter;
    bill.items.append(BillItem(item));
  }
  std::optional<DateTime> closedAt;
  // Minutes above 59 carry over into hours and days: 13 * 60 gives 01:00 on the next day.
  if (minutes) closedAt = DateTime::local(2026, 3, 1, 12, *minutes, 0);
  return HistoryEntry(Bill(bill), QStringLiteral("u-opener"), std::nullopt, closedAt);
}

TEST(HistoryTotalsTest, AverageRoundsHalvesUpAndVoidedBillsOnlyCount) {
  const HistoryTotals totals = historyTotals(
      {figuresEntry(10, 500, {{"cash", 500}, {"card", 300}}),
       figuresEntry(21, 300, {{"card", 300}}), figuresEntry(90, 0, {}, BillStatus::voided),
       figuresEntry(std::nullopt, 200, {{"meal_voucher", 200}})});
  // Revenue adds up the bills' totals, 500 + 300 + 200, not the payments, which come to 1300
  // because the first bill was paid with 800.
  EXPECT_EQ(totals.revenue, 1000);
  EXPECT_EQ(totals.closedCount, 3);
  EXPECT_EQ(totals.voidCount, 1);
  EXPECT_EQ(totals.averageMinutes, 16);  // (10 + 21) / 2; the open-ended bill adds nothing
  ASSERT_EQ(totals.byMethod.size(), 3);
  EXPECT_EQ(totals.byMethod.entries()[0], std::pair(QStringLiteral("cash"), qint64(500)));
  // Card payments of two bills are joined, 300 + 300, and methods keep the order in which they
  // first appear.
  EXPECT_EQ(totals.byMethod.entries()[1], std::pair(QStringLiteral("card"), qint64(600)));
  // With no known duration the average is none, not zero minutes.
  EXPECT_EQ(historyTotals({figuresEntry(std::nullopt, 100)}).averageMinutes, std::nullopt);
}

TEST(HistoryGroupsTest, FollowTheLocalDayOfClosingOrElseOfOpening) {
  const HistoryEntry late = figuresEntry(13 * 60, 100);  // closes at 01:00 on 2 March
  const HistoryEntry open = figuresEntry(std::nullopt, 100);
  const HistoryEntry early = figuresEntry(5, 100);
  const HistoryDayGroups groups = groupHistoryByDay({late, open, early});
  ASSERT_EQ(groups.size(), 2);
  EXPECT_EQ(groups[0].first, QDate(2026, 3, 2));
  EXPECT_EQ(groups[0].second.size(), 1);
  EXPECT_EQ(groups[1].first, QDate(2026, 3, 1));
  // The bill without a closing time falls on its opening day, 1 March, beside the one closed at
  // 12:05. The late bill was opened that day too, but is listed under the day it closed.
  EXPECT_EQ(groups[1].second.size(), 2);
}

TEST(HistoryPeopleTest, WaitersInOrderOrWhoOpenedWithUnknownNamesLeftOut) {
  const StaffNames names{{QStringLiteral("u-a"), QStringLiteral("Ayşe")},
                         {QStringLiteral("u-b"), QStringLiteral("Berk")},
                         {QStringLiteral("u-opener"), QStringLiteral("Oya")}};
  const HistoryEntry lines =
      figuresEntry(5, 0, {}, BillStatus::closed, {"u-b", "", "u-a", "u-b", "u-x"});
  // Ids keep the order of first appearance; the empty one and the second "u-b" are dropped. The
  // unknown "u-x" stays in the list and is left out only when names are looked up.
  EXPECT_EQ(waiterIdsOf(lines), QStringList({"u-b", "u-a", "u-x"}));
  EXPECT_EQ(staffNamesText(waiterIdsOf(lines), names), "Berk, Ayşe");
  // A bill without waiters falls back to the person who opened it.
  EXPECT_EQ(staffNamesText(waiterIdsOf(figuresEntry(5, 0)), names), "Oya");
  EXPECT_EQ(staffNamesText({QStringLiteral("u-x")}, names), "");
}

TEST(HistoryTextsTest, DurationsAndRangeLabels) {
  StateScope scope;
  Translations translations(scope, QStringLiteral("en_US"));
  translations.setAppLocale(QStringLiteral("en"));  // a saved choice of another case wins else
  // Seconds are cut off, not rounded, so 59:59 doesn't become an hour. From 60 minutes on, the
  // minutes take two digits: 125 is 2 h and 05.
  EXPECT_EQ(durationText(translations, 59min + 59s), "59 min");
  EXPECT_EQ(durationText(translations, 1min), "1 min");
  EXPECT_EQ(durationText(translations, 60min), "1 h 00");
  EXPECT_EQ(durationText(translations, 95min), "1 h 35");
  EXPECT_EQ(durationText(translations, 125min), "2 h 05");
  // A range that starts and ends on the same day is written as one date.
  EXPECT_EQ(customRangeLabel(QStringLiteral("en"), QDate(2026, 5, 3), QDate(2026, 5, 3)), "May 3");
  EXPECT_EQ(customRangeLabel(QStringLiteral("en"), QDate(2026, 4, 28), QDate(2026, 5, 3)),
            "Apr 28 – May 3");
}

}  // namespace
