#pragma once

#include "table_service_fixture.h"

#include <QString>

namespace activity_testing {

// The owner signed in, with an activity log the case writes itself.
class ActivityFixture : public features_testing::TableServiceFixture {
 protected:
  void SetUp() override;

  // Empties the company's log and writes `count` entries, oldest first, alternating between the
  // actors given; all of them fall in one millisecond when `oneMillisecond` is set.
  void writeEntries(int count, const QStringList &actors, bool oneMillisecond = true);
  // Writes one entry at a local time.
  void writeEntryAt(const QDateTime &local, const QString &action, const QString &actor,
                    const Json &before = nullptr, const Json &after = nullptr);
  void clearLog();
  // The "before" values of the audit-log requests so far, in order ("" for none).
  QStringList cursorsSent();
  QStringList actorsSent();
};

}  // namespace activity_testing
