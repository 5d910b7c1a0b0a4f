#pragma once

#include <QCoro/QCoroTask>
#include <QEvent>
#include <QObject>
#include <QPointer>

#include <functional>

class ProgressSpinner;
class QScrollArea;

// Pull-to-refresh for a page's scroll view. A desktop has no overscroll, so a pull is the
// wheel turned up, or the content dragged down, while the view already sits at its top; a
// pull of 40 px runs the action once, with a spinner below the pinned header until it ends.
class PullToRefresh : public QObject {
  Q_OBJECT
 public:
  using Action = std::function<QCoro::Task<>()>;
  static constexpr int displacement = 40;  // Pull that triggers.
  static constexpr int edgeOffset = 56;    // Spinner's top, below the pinned header.

  PullToRefresh(QScrollArea *view, Action action);

  bool isRefreshing() const { return m_refreshing; }

 signals:
  void refreshingChanged(bool refreshing);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  static bool handles(QEvent::Type type);
  bool atTop() const;
  void pull(double pixels);
  void trigger();
  QCoro::Task<> run();
  void placeSpinner();

  QPointer<QScrollArea> m_view;
  Action m_action;
  ProgressSpinner *m_spinner;
  double m_pulled = 0;
  bool m_dragging = false;
  double m_dragStart = 0;
  bool m_refreshing = false;
};
