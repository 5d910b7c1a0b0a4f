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
  // Each write answers the whole settings as they now stand.
  virtual QCoro::Task<Result<BusinessSettings>> updatePayments(QList<QString> enabledMethods,
                                                               bool splitEnabled);
  virtual QCoro::Task<Result<BusinessSettings>> updateBillRules(BillSettings rules);
  // {"payments"} lets managers change the payment settings; an empty list withdraws it.
  virtual QCoro::Task<Result<BusinessSettings>> updateDelegation(QList<QString> manager);

 private:
  ApiClient &m_api;
};
