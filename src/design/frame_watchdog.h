#pragma once

#include "design/frame_budget.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>

class GlassQualityNotifier;
class QWidget;

// Times every paint-and-flush of a window and lowers the glass level when frames are slow.
// Qt Widgets reports no raster timings, so the watchdog measures the window's update request
// (where the backing store paints the dirty widgets and flushes them) itself.
class FrameWatchdog : public QObject {
  Q_OBJECT
 public:
  using Clock = std::function<qint64()>;  // Monotonic microseconds.

  explicit FrameWatchdog(GlassQualityNotifier &notifier, Clock clock = {},
                         QObject *parent = nullptr);

  void watch(QWidget *window);
  // One batch of frame times; frames are not counted while a remote level rules.
  void onFrameTimings(const QList<qint64> &rasterMicros);

  const FrameBudget &budget() const { return m_budget; }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  GlassQualityNotifier &m_notifier;
  Clock m_clock;
  QElapsedTimer m_elapsed;
  FrameBudget m_budget;
  QPointer<QWidget> m_window;
  bool m_timing = false;
};
