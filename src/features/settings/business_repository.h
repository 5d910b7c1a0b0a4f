#pragma once

#include "core/api/result.h"
#include "models/business_settings.h"

#include <QCoro/QCoroTask>

class ApiClient;
class StateScope;

// businessRepositoryProvider: the company's own settings.
class BusinessRepository {
 public:
  explicit BusinessRepository(StateScope &scope);
  explicit BusinessRepository(ApiClient &api) : m_api(api) {}
  virtual ~BusinessRepository() = default;

  virtual QCoro::Task<Result<BusinessSettings>> fetchSettings();

 private:
  ApiClient &m_api;
};
