#pragma once

#include "core/api/app_error.h"
#include "features/history/history_entry.h"

#include <QList>

#include <optional>

// The loaded part of the history: newest first, as the server sent it.
struct HistoryState {
  QList<HistoryEntry> items;
  bool hasMore = false;      // an older page may follow
  bool loadingMore = false;  // a further page is being fetched
};

// What historyProvider shows: a value, an error, or neither yet. While a computation after a
// branch or filter change runs, `loading` is set and the old value stays beside it; after an
// invalidation `refreshing` is set instead, and the old value or error stays shown.
struct HistoryView {
  std::optional<HistoryState> value;
  std::optional<AppError> error;
  bool loading = false;
  bool refreshing = false;
};
