/*
 * Takes the clock from the scope and lets a custom range into the filter only after checking it
 * against the current time; a refused range leaves the filter as it was.
 */
#include "features/reports/report_filter_notifier.h"

#include "core/state/state_scope.h"
#include "features/reports/report_clock.h"

ReportFilterNotifier::ReportFilterNotifier(StateScope &scope)
    : ReportFilterNotifier(scope.read<ReportClock>()) {}

std::optional<ReportRangeError> ReportFilterNotifier::setCustomRange(ReportDayRange range) {
  if (const std::optional<ReportRangeError> error = checkCustomRange(range, m_clock.now()))
    return error;
  setValue(value().withCustomRange(range));
  return std::nullopt;
}
