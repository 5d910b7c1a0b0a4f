#pragma once

#include "table_service_access.h"

#include <QDateTime>

#include <optional>

// The closed and voided bills of a branch, newest closing first, paged by a "before" cursor.
class HistoryModule : public ServerModule {
 public:
  explicit HistoryModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;

  // An ISO-8601 instant with a zone ("Z" or an offset) and up to six fraction digits; none
  // for anything else.
  static std::optional<QDateTime> parseInstant(const QString &text);

 private:
  HttpReply list(const RouteContext &context);

  TableServiceAccess &m_access;
};
