#pragma once

#include "features/activity/audit_entry.h"

#include <QList>

// The loaded pages of the activity log, in the server's order.
struct ActivityState {
  QList<AuditEntry> items;
  bool hasMore = false;      // another page may exist
  bool loadingMore = false;  // a next page is being loaded
};
