#pragma once

#include "core/api/app_error.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class StateScope;

// The deletions and what they change in the session: a deleted account signs out, and the
// company's deletion date goes into the signed-in user at once. Each operation returns the
// error to show, or none.
class DeletionController {
 public:
  explicit DeletionController(StateScope &scope) : m_scope(scope) {}

  QCoro::Task<std::optional<AppError>> deleteAccount(std::optional<QString> code, QString password);
  QCoro::Task<std::optional<AppError>> scheduleCompanyDeletion(std::optional<QString> code,
                                                               QString password, QString slug);
  // A restore answered "no_deletion_pending" counts as done: nothing is pending any more.
  QCoro::Task<std::optional<AppError>> cancelCompanyDeletion();

 private:
  StateScope &m_scope;
};

bool isOwnerMustDeleteCompany(const AppError &error);
