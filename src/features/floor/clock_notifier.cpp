/*
 * Holds the current time and renews it at each timer tick, so listeners can refresh elapsed times.
 */
#include "features/floor/clock_notifier.h"

ClockNotifier::ClockNotifier(std::chrono::milliseconds period)
    : ValueNotifier<QDateTime>(QDateTime::currentDateTime()) {
  m_ticker.setInterval(period);
  connect(&m_ticker, &QTimer::timeout, this, [this] { setValue(QDateTime::currentDateTime()); });
  m_ticker.start();
}
