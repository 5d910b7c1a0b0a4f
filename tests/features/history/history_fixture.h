#pragma once

#include "table_service_fixture.h"

#include <QDateTime>
#include <QString>

namespace history_testing {

// A manager of the demo café. The hall holds the server's archive of 2,600 bills over the
// 40 days before today; the terrace holds what a case puts there.
class HistoryFixture : public features_testing::TableServiceFixture {
 protected:
  void SetUp() override;

  static inline const QString kHall = QStringLiteral("b-hall");
  static inline const QString kTerrace = QStringLiteral("b-terrace");
  static inline const QString kTerracePath = QStringLiteral("/branches/b-terrace/sessions");
  static inline const QString kHallPath = QStringLiteral("/branches/b-hall/sessions");

  // `count` closed bills of the terrace, one every `step` seconds back from `newest`, each an
  // espresso paid in cash and open for twenty minutes.
  void addTerraceBills(int count, const QDateTime &newest, int stepSeconds = 60);
  // Yesterday at Garden 1, 21 minutes: two lattes (one ready), a burger cancelled without a
  // reason, a noted baklava being prepared; paid 500.00 cash (reversed and paid again) and
  // 300.00 by card, with a tip of 2.50. Answers the bill's id.
  QString addDetailedTerraceBill();
  // A closed bill of the terrace whose closing time was never kept.
  void addTerraceBillWithoutClosingTime(const QDateTime &openedAt);
};

}  // namespace history_testing
