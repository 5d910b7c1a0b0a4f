#pragma once

#include "core/api/result.h"
#include "models/staff_member.h"

#include <QList>

#include <QCoro/QCoroTask>

class ApiClient;
class StateScope;

// The staff requests; screens never call the server for staff themselves.
class StaffRepository {
 public:
  explicit StaffRepository(StateScope &scope);
  explicit StaffRepository(ApiClient &api) : m_api(api) {}

  // The company's staff accounts in the server's order.
  QCoro::Task<Result<QList<StaffMember>>> list();

 private:
  ApiClient &m_api;
};
