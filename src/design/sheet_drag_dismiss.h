#pragma once

#include <QObject>
#include <QPointF>

#include <functional>

// Closes a sheet when its body is pulled down past its top by more than 72 px in one gesture.
// It watches the mouse on the widgets it is installed on (the scroll view and the header).
class SheetDragDismiss : public QObject {
  Q_OBJECT
 public:
  // `atTop` tells whether the body is scrolled to its start.
  explicit SheetDragDismiss(std::function<bool()> atTop, QObject *parent = nullptr);

  void watch(QWidget *widget);

  // A new gesture starts from no pull.
  void beginGesture();
  // The gesture pulled `pixels` further down past the top.
  void pullBy(double pixels);
  double pull() const { return m_pull; }
  bool isClosing() const { return m_closing; }

 signals:
  // Once, when a pull passes the threshold.
  void dismissRequested();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  std::function<bool()> m_atTop;
  double m_pull = 0;
  bool m_closing = false;
  bool m_dragging = false;
  QPointF m_last;
};
