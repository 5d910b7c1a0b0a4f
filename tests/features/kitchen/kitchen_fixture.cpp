/*
 * Prepares the kitchen tests and gives them two views of the same orders. placeOrder puts lines on
 * a table through the API; loadedBoard and tickets read what the app's notifier holds, while
 * serverBoard and serverPrep ask the server again, so a test can tell a shown state from a stored
 * one. SetUp must run first, since it replaces the chime and the wake lock in the scope.
 */
#include "kitchen_fixture.h"

#include <QTest>

#include "core/storage/shared_preferences.h"
#include "features/branches/selected_branch_notifier.h"
#include "features/kitchen/kitchen_repository.h"
#include "run_task.h"

#include <QSet>
#include <QStandardPaths>
#include <QUuid>

using testing_support::runTask;
using testing_support::waitUntil;

namespace kitchen_testing {

void KitchenFixture::SetUp() {
  QStandardPaths::setTestModeEnabled(true);
  TableServiceFixture::SetUp();
  SharedPreferences &preferences = scope.read<SharedPreferences>();
  // Both switches live in the preferences, so a station or mute left by an earlier test would
  // otherwise carry over. An empty station stands for all stations.
  preferences.setText(QStringLiteral("kitchen.station"), QString());
  preferences.setFlag(QStringLiteral("kitchen.muted"), false);
  chime = &scope.override<ChimePlayer>(std::make_unique<CountingChime>());
  wake = &scope.override<ScreenWake>(std::make_unique<RecordingWake>());
}

QList<QString> KitchenFixture::placeOrder(const QString &tableId,
                                          const std::vector<std::pair<const char *, int>> &lines) {
  const QString path = QStringLiteral("/tables/") + tableId + QStringLiteral("/orders");
  // The answer to the order lists the whole session, older lines included. With line A already on
  // the table and B ordered, it holds A and B, and only B is returned.
  QSet<QString> before;
  if (const auto held =
          runTask(api->get(QStringLiteral("/tables/") + tableId + QStringLiteral("/session")));
      held.contains("session") && held["session"].is_object())
    for (const Json &item : held["session"]["items"])
      before.insert(QString::fromStdString(item["id"].get<std::string>()));
  Json items = Json::array();
  for (const auto &[product, quantity] : lines)
    items.push_back({{"product_id", product}, {"quantity", quantity}});
  const Json answer = runTask(api->post(
      path,
      Json{{"idempotency_key", QUuid::createUuid().toString().toStdString()}, {"items", items}}));
  QList<QString> ids;
  for (const Json &item : answer["session"]["items"]) {
    const QString id = QString::fromStdString(item["id"].get<std::string>());
    if (!before.contains(id)) ids.append(id);
  }
  if (ids.isEmpty()) ADD_FAILURE() << "the order placed no line: " << answer.dump();
  return ids;
}

KitchenTicketsNotifier &KitchenFixture::loadedBoard() {
  SelectedBranchNotifier &branch = scope.read<SelectedBranchNotifier>();
  EXPECT_TRUE(waitUntil([&] { return branch.value().has_value(); }));
  KitchenTicketsNotifier &board = scope.read<KitchenTicketsNotifier>();
  EXPECT_TRUE(waitUntil([&] { return board.value().hasValue() && boardRequests() > 0; }));
  // The branch and the station arrive one after the other, so a second load may still be on
  // its way: the counting starts once the board has been quiet for a while.
  for (int round = 0; round < 20; ++round) {
    // Each round empties the log and listens for 300 ms; a round without a board request ends the
    // loop with the log free of them. After 20 rounds, about six seconds, it goes on regardless.
    log().clear();
    QTest::qWait(300);
    if (boardRequests() == 0) break;
  }
  return board;
}

const QList<KitchenTicket> &KitchenFixture::tickets() {
  // Static, so the returned reference stays valid when the notifier holds no value.
  static const QList<KitchenTicket> none;
  const QList<KitchenTicket> *list = scope.read<KitchenTicketsNotifier>().value().valueOrNull();
  return list ? *list : none;
}

QList<KitchenTicket> KitchenFixture::serverBoard() {
  KitchenRepository repository(*api);
  // A failed fetch comes back as an empty list, just like an empty board.
  const auto result = runTask(repository.fetchTickets(kHall, std::nullopt));
  return result.value() ? *result.value() : QList<KitchenTicket>{};
}

std::optional<PrepStatus> KitchenFixture::serverPrep(const QString &itemId) {
  for (const KitchenTicket &ticket : serverBoard())
    for (const KitchenItem &item : ticket.items())
      if (item.id() == itemId) return item.prepStatus();
  return std::nullopt;
}

}  // namespace kitchen_testing
