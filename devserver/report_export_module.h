#pragma once

#include "table_service_access.h"

#include <QByteArray>
#include <QList>

#include <optional>

// GET /reports/export: the period's report as a file the server renders ("format" xlsx; pdf
// with "kind" report or z, the end-of-day report of one day; csv with "table" products), in
// the language of "lang", named in a Content-Disposition with filename*=UTF-8''.
class ReportExportModule : public ServerModule {
 public:
  explicit ReportExportModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;
  void reset() override { m_dispositions.reset(); }

  // Answers every export with these Content-Disposition values instead of its own, one
  // header each (none for an empty list), until reset: hostile or repeated names.
  void setDispositions(std::optional<QList<QByteArray>> values) {
    m_dispositions = std::move(values);
  }

 private:
  HttpReply exportFile(const RouteContext &context);

  TableServiceAccess &m_access;
  std::optional<QList<QByteArray>> m_dispositions;
};
