#pragma once

#include "core/api/api_client.h"
#include "core/realtime/realtime_client.h"
#include "models/json.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <QCoro/QCoroTask>

// The kitchen client's view of its board until the kitchen's own state holder is in place:
// the branch's tickets, reloaded shortly after every order or preparation event and on every
// reconnection of the kitchen's realtime channel.
class KitchenBoardProbe : public QObject {
 public:
  KitchenBoardProbe(ApiClient &api, RealtimeClient &realtime, QString branchId);

  const Json &tickets() const { return m_tickets; }
  int loads() const { return m_loads; }
  // The ids of the ticket's lines for the table, in board order; empty when none shows.
  QStringList lineIdsOf(const QString &tableId) const;
  // The preparation state of every line of the table's tickets.
  QStringList prepStatesOf(const QString &tableId) const;

  QCoro::Task<> reload();
  // Moves the lines to `status` as the board's buttons do; returns the error text, if any.
  QCoro::Task<QString> markPrep(QStringList itemIds, QString status);

 private:
  ApiClient &m_api;
  QString m_branchId;
  QTimer m_debounce;
  Json m_tickets = Json::array();
  int m_loads = 0;
};
