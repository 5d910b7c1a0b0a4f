#pragma once

#include "core/api/result.h"
#include "models/date_time.h"
#include "models/json.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>
#include <variant>

class ApiClient;
class StateScope;

// The deletion requests: the own account, the company's scheduled deletion and its restore.
class DeletionRepository {
 public:
  explicit DeletionRepository(StateScope &scope);
  explicit DeletionRepository(ApiClient &api) : m_api(api) {}

  QCoro::Task<Result<std::monostate>> deleteAccount(std::optional<QString> code, QString password);
  // The day the server fixed for the deletion.
  QCoro::Task<Result<DateTime>> scheduleCompanyDeletion(std::optional<QString> code, QString slug,
                                                        QString password);
  QCoro::Task<Result<std::monostate>> restoreCompany();

 private:
  ApiClient &m_api;
};

// The proof a deletion sends: the password exactly as typed, and the code trimmed when one
// was typed.
Json deletionCredentialsBody(const QString &password, const std::optional<QString> &code);
