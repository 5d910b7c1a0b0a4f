#pragma once

#include "core/state/notifier.h"

#include <QDateTime>
#include <QTimer>

#include <chrono>

// clockProvider: the shared clock of elapsed minutes; the time now, then every 30 s.
class ClockNotifier : public ValueNotifier<QDateTime> {
 public:
  explicit ClockNotifier(std::chrono::milliseconds period = std::chrono::seconds(30));

 private:
  QTimer m_ticker;
};
