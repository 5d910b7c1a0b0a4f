#pragma once

#include "core/realtime/realtime_event.h"

#include <QString>

#include <initializer_list>

// An event counts for a branch when it names that branch or none.
inline bool concernsBranch(const RealtimeEvent &event, const QString &branchId) {
  return !event.branchId || *event.branchId == branchId;
}

inline bool hasTypeIn(const RealtimeEvent &event, std::initializer_list<const char16_t *> types) {
  for (const char16_t *type : types)
    if (event.type == QStringView(type)) return true;
  return false;
}
