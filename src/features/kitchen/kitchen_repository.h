#pragma once

#include "core/api/result.h"
#include "features/kitchen/kitchen_ticket.h"
#include "features/kitchen/station.h"
#include "models/prep_status.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <variant>

class ApiClient;
class StateScope;

// The kitchen board of a branch and the moves of its lines.
class KitchenRepository {
 public:
  explicit KitchenRepository(StateScope &scope);
  explicit KitchenRepository(ApiClient &api) : m_api(api) {}

  // The tickets in server order; only the station's lines when one is given.
  QCoro::Task<Result<QList<KitchenTicket>>> fetchTickets(QString branchId,
                                                         std::optional<Station> station);
  // Moves the lines to `status`; the bill's "serve" uses the same request.
  QCoro::Task<Result<std::monostate>> markPrep(QList<QString> itemIds, PrepStatus status);

  static Json prepBody(const QList<QString> &itemIds, PrepStatus status);

 private:
  ApiClient &m_api;
};
