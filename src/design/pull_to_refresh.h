#pragma once

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>

#include <functional>

class ProgressSpinner;
class QScrollArea;

// Pull-to-refresh for a page's scroll view. A desktop has no overscroll, so a pull is the
// wheel turned up, or the content dragged down, in a gesture that starts while the view sits
// at its top; a pull of 40 px runs the action once, with a spinner below the pinned header
// until it ends. One gesture refreshes at most once: pulls while the action runs are not kept
// for later, and the wheel has to rest before it can pull again.
class PullToRefresh : public QObject {
  Q_OBJECT
 public:
  using Action = std::function<QCoro::Task<>()>;
  static constexpr int displacement = 40;  // Pull that triggers.
  static constexpr int edgeOffset = 56;    // Spinner's top, below the pinned header.
  // A wheel quiet for this long has ended its gesture; notches of one spin come far closer.
  static constexpr int wheelGestureGapMs = 300;

  PullToRefresh(QScrollArea *view, Action action);

  bool isRefreshing() const { return m_refreshing; }
  // Whether the page offers the gesture now; a pull while it does not shows and runs nothing.
  // A refresh already running goes on.
  void setOffered(bool offered);
  bool isOffered() const { return m_offered; }

 signals:
  void refreshingChanged(bool refreshing);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  static bool handles(QEvent::Type type);
  bool atTop() const;
  void wheel(const class QWheelEvent &event);
  void pull(double pixels);
  void trigger();
  QCoro::Task<> run();
  void placeSpinner();

  QPointer<QScrollArea> m_view;
  Action m_action;
  ProgressSpinner *m_spinner;
  double m_pulled = 0;
  // The current gesture may still pull: it started at the top, and has not refreshed nor
  // met a running refresh.
  bool m_armed = false;
  bool m_dragging = false;
  double m_dragStart = 0;
  QElapsedTimer m_lastWheel;
  bool m_refreshing = false;
  bool m_offered = true;
};
