/*
 * Checks the time rules of the floor: when an occupied table starts to need attention, which
 * settings may change that time, and how elapsed minutes are counted. The times are passed in, so
 * no test has to wait.
 */
#include "features/floor/table_state.h"
#include "features/floor/elapsed_minutes.h"
#include "models/print_to.h"
#include "printers.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Goes through the JSON reader with a UTC time in milliseconds. Finer parts of the opening time
// are lost, so an exact comparison needs a time on a whole millisecond.
TableInfo tableOpenedAt(const DateTime &openedAt) {
  return TableInfo::fromJson(Json{
      {"id", "t1"},
      {"branch_id", "b-hall"},
      {"name", "T1"},
      {"is_active", true},
      {"session",
       {{"id", "s1"},
        {"total", 100},
        {"item_count", 1},
        {"opened_at", openedAt.toQDateTime().toUTC().toString(Qt::ISODateWithMs).toStdString()}}}});
}

TEST(TableStateTest, AttentionStartsExactlyAtTheAttentionTime) {
  // A whole second, which survives the trip through JSON, so the 45 minute edge is exact: 45:00 is
  // attention, 44:59 is not.
  const DateTime opened = DateTime::fromMicrosecondsSinceEpoch(1'700'000'000'000'000, true);
  const auto at = [&](std::chrono::microseconds later) {
    return DateTime::fromMicrosecondsSinceEpoch(opened.microsecondsSinceEpoch() + later.count(),
                                                true);
  };
  const TableInfo table = tableOpenedAt(opened);
  EXPECT_EQ(tableStateOf(table, at(45min), 45min), TableState::attention);
  EXPECT_EQ(tableStateOf(table, at(45min - 1s), 45min), TableState::occupied);
  EXPECT_EQ(tableStateOf(table, at(-5min), 45min), TableState::occupied);  // clock behind
  EXPECT_EQ(
      tableStateOf(TableInfo::fromJson(Json{
                       {"id", "t2"}, {"branch_id", "b-hall"}, {"name", "T2"}, {"is_active", true}}),
                   at(0us), 45min),
      TableState::free);
}

TEST(TableStateTest, AttentionMinutesFallBackOutsideTheBounds) {
  // A missing value, a number sent as text, and 2 and 601 all give 45 minutes. A fraction within
  // the bounds is cut, so 12.5 gives 12.
  const std::pair<Json, std::chrono::minutes> cases[] = {
      {Json::object(), 45min},
      {Json{{"attention_minutes", "30"}}, 45min},
      {Json{{"attention_minutes", 2}}, 45min},
      {Json{{"attention_minutes", 601}}, 45min},
      {Json{{"attention_minutes", 30}}, 30min},
      {Json{{"attention_minutes", 12.5}}, 12min},
  };
  for (const auto &[settings, expected] : cases)
    EXPECT_EQ(attentionAfterOf(settings), expected) << settings.dump();
}

TEST(ElapsedMinutesTest, StartAheadOfTheClockCountsAsZero) {
  const QDateTime now = QDateTime::currentDateTimeUtc();
  // 125 seconds are two full minutes, and the remaining 5 are dropped.
  EXPECT_EQ(elapsedMinutes(now.addSecs(-125), now), 2);
  EXPECT_EQ(elapsedMinutes(now.addSecs(90), now), 0);
}

}  // namespace
