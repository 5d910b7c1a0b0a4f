#pragma once

#include "report_figures.h"

// A period's report ("preset", or "from" and "to") of one branch with "branch_id", else of the
// whole company (only for callers who reach every branch), with a row per day and the
// figures of the period just before it.
class ReportSummaryModule : public ServerModule {
 public:
  explicit ReportSummaryModule(TableServiceAccess &access) : m_access(access) {}
  void addRoutes(RouteTable &routes) override;
  void reset() override { m_oneDayNotFound = false; }

  // Answers 404 for a period of one day, as servers do that serve those as /reports/daily only.
  void setOneDayNotFound(bool notFound) { m_oneDayNotFound = notFound; }

 private:
  HttpReply summary(const RouteContext &context);

  TableServiceAccess &m_access;
  bool m_oneDayNotFound = false;
};
