/*
 * Keeps a copy of one branch's kitchen tickets and refreshes it from the server. Realtime events
 * do not change the copy; they start a short timer, and its timeout loads the whole board again.
 * The lookups read the last loaded copy, so tests have to wait for a load after a change.
 */
#include "kitchen_board_probe.h"

#include "core/api/app_error.h"

#include <QPointer>

using namespace std::chrono_literals;

KitchenBoardProbe::KitchenBoardProbe(ApiClient &api, RealtimeClient &realtime, QString branchId)
    : m_api(api), m_branchId(std::move(branchId)) {
  m_debounce.setSingleShot(true);
  m_debounce.setInterval(50ms);
  connect(&m_debounce, &QTimer::timeout, this, [this] { reload(); });
  connect(&realtime, &RealtimeClient::eventReceived, this, [this](const RealtimeEvent &event) {
    // Starting a running timer restarts it, so a burst costs one load: events at 0, 30 and 60 ms
    // lead to a single reload at about 110 ms.
    if (event.type.startsWith(QLatin1String("order"))) m_debounce.start();
  });
  connect(&realtime, &RealtimeClient::statusChanged, this, [this](RealtimeStatus status) {
    if (status == RealtimeStatus::connected) m_debounce.start();
  });
  reload();
}

QCoro::Task<> KitchenBoardProbe::reload() {
  QPointer<KitchenBoardProbe> self(this);
  try {
    const Json answer = co_await m_api.get(QStringLiteral("/branches/%1/kitchen").arg(m_branchId));
    // The probe may be destroyed while the request is under way, so no member is touched before
    // this check.
    if (!self) co_return;
    m_tickets = answer.value("items", Json::array());
    ++m_loads;
  } catch (const AppError &) {
    // A failed load keeps the board shown; the next event loads again.
  }
}

// The arguments are taken by value because the coroutine can outlive the caller's own. An empty
// result means success; the tickets held here stay as they were until the next load.
QCoro::Task<QString> KitchenBoardProbe::markPrep(QStringList itemIds, QString status) {
  Json ids = Json::array();
  for (const QString &id : itemIds) ids.push_back(id.toStdString());
  Json body = Json::object();
  body["item_ids"] = ids;
  body["status"] = status.toStdString();
  QString failure;
  try {
    co_await m_api.post(QStringLiteral("/order-items/prep"), std::move(body));
  } catch (const AppError &error) {
    failure = error.toString();
  }
  co_return failure;
}

QStringList KitchenBoardProbe::lineIdsOf(const QString &tableId) const {
  QStringList ids;
  for (const Json &ticket : m_tickets) {
    if (ticket.value("table_id", "") != tableId.toStdString()) continue;
    for (const Json &item : ticket.value("items", Json::array()))
      ids << QString::fromStdString(item.value("id", ""));
  }
  return ids;
}

QStringList KitchenBoardProbe::prepStatesOf(const QString &tableId) const {
  QStringList states;
  for (const Json &ticket : m_tickets) {
    if (ticket.value("table_id", "") != tableId.toStdString()) continue;
    for (const Json &item : ticket.value("items", Json::array()))
      states << QString::fromStdString(item.value("prep_status", ""));
  }
  return states;
}
