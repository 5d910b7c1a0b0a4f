/*
 * Filters the update requests of one watched window, delivers each itself between two clock
 * readings, and feeds the elapsed time to the frame budget. When the budget reports too many slow
 * frames, the notifier steps the level down. A remote level bypasses the budget, leaving its
 * counts as they were.
 */
#include "design/frame_watchdog.h"

#include "design/glass_quality_notifier.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

FrameWatchdog::FrameWatchdog(GlassQualityNotifier &notifier, Clock clock, QObject *parent)
    : QObject(parent), m_notifier(notifier), m_clock(std::move(clock)) {
  if (!m_clock) {
    m_elapsed.start();
    m_clock = [this] { return m_elapsed.nsecsElapsed() / 1000; };
  }
}

void FrameWatchdog::watch(QWidget *window) {
  if (m_window) m_window->removeEventFilter(this);
  m_window = window;
  if (window) window->installEventFilter(this);
}

void FrameWatchdog::onFrameTimings(const QList<qint64> &rasterMicros) {
  if (m_notifier.remoteValue()) return;
  for (qint64 micros : rasterMicros)
    if (m_budget.record(micros)) m_notifier.stepDown();
}

bool FrameWatchdog::eventFilter(QObject *watched, QEvent *event) {
  // Sending the event below runs this filter again; m_timing lets that inner pass through to the
  // window.
  if (event->type() != QEvent::UpdateRequest || m_timing || watched != m_window)
    return QObject::eventFilter(watched, event);
  // Deliver the update ourselves, so the time covers the paint and the flush it triggers.
  m_timing = true;
  const qint64 start = m_clock();
  QCoreApplication::sendEvent(watched, event);
  const qint64 micros = m_clock() - start;
  m_timing = false;
  onFrameTimings({micros});
  // Already delivered above, so Qt must not deliver it a second time.
  return true;
}
