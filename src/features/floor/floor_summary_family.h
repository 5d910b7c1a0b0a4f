#pragma once

#include "core/state/family.h"
#include "features/floor/floor_summary_notifier.h"

#include <memory>

class StateScope;

// floorSummaryProvider: one summary per branch, kept once the floor first watched it.
class FloorSummaryFamily {
 public:
  explicit FloorSummaryFamily(StateScope &scope);

  std::shared_ptr<FloorSummaryNotifier> summary(const QString &branchId) {
    return m_family.get(branchId);
  }

 private:
  Family<QString, FloorSummaryNotifier> m_family;
};
