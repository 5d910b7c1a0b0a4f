#pragma once

#include "core/audio/chime_player.h"
#include "features/kitchen/kitchen_ticket.h"
#include "features/kitchen/kitchen_tickets_notifier.h"
#include "features/kitchen/screen_wake.h"
#include "table_service_fixture.h"

#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace kitchen_testing {

// Counts chimes instead of playing them.
class CountingChime : public ChimePlayer {
 public:
  void playChime() override { ++count; }
  int count = 0;
};

// Records what the screen asks of the wake lock.
class RecordingWake : public ScreenWake {
 public:
  void setEnabled(bool on) override { calls.push_back(on); }
  std::vector<bool> calls;
};

// The table-service fixture with fresh kitchen switches, a counting chime and a recording
// wake lock, signed in as the hall's waiter.
class KitchenFixture : public features_testing::TableServiceFixture {
 protected:
  void SetUp() override;

  // Sends an order for `tableId` as the waiter; gives the ids of its new lines in order.
  QList<QString> placeOrder(const QString &tableId,
                            const std::vector<std::pair<const char *, int>> &lines);
  // The board once the selected branch is known and its first load has arrived.
  KitchenTicketsNotifier &loadedBoard();
  const QList<KitchenTicket> &tickets();
  qsizetype boardRequests() { return requests("GET", QStringLiteral("/branches/b-hall/kitchen")); }
  // The server's board, as the kitchen reads it.
  QList<KitchenTicket> serverBoard();
  // A line's state on the server's board; none when the board does not hold it.
  std::optional<PrepStatus> serverPrep(const QString &itemId);

  CountingChime *chime = nullptr;
  RecordingWake *wake = nullptr;
  static inline const QString kHall = QStringLiteral("b-hall");
};

}  // namespace kitchen_testing
