#pragma once

#include "core/state/notifier.h"
#include "features/reports/report_filter.h"

#include <optional>

class ReportClock;
class StateScope;

// reportFilterProvider: the period and scope of the Reports tab; today and this branch at every
// start, kept while the client runs.
class ReportFilterNotifier : public ValueNotifier<ReportFilter> {
 public:
  explicit ReportFilterNotifier(StateScope &scope);
  explicit ReportFilterNotifier(ReportClock &clock) : m_clock(clock) {}

  void setPreset(ReportPreset preset) { setValue(value().withPreset(preset)); }
  // Takes the range only when the server would take it: a range that ends after today or is
  // too long is refused here, and nothing is asked for.
  std::optional<ReportRangeError> setCustomRange(ReportDayRange range);
  void setAllBranches(bool allBranches) { setValue(value().withAllBranches(allBranches)); }

 private:
  ReportClock &m_clock;
};
