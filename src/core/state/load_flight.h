#pragma once

#include "core/api/app_error.h"

#include <QObject>

#include <optional>

// One load of an AsyncNotifier while it runs: callers that ask for the same data meanwhile
// wait for it instead of sending the same request again. Shared with them, so it outlives
// the holder when that goes first.
class LoadFlight : public QObject {
  Q_OBJECT
 public:
  bool settled() const { return m_settled; }
  // The failure told to the callers; none when the load was applied or outdated.
  const std::optional<AppError> &outcome() const { return m_outcome; }

  // Whether the load's own value was put in place.
  bool applied() const { return m_applied; }

  void settle(std::optional<AppError> outcome, bool applied = false) {
    m_outcome = std::move(outcome);
    m_applied = applied;
    m_settled = true;
    emit finished();
  }

 signals:
  void finished();

 private:
  bool m_settled = false;
  bool m_applied = false;
  std::optional<AppError> m_outcome;
};
