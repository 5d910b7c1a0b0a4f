#pragma once

#include "design/glass_surface.h"
#include "design/kit_animation.h"

#include <QPointer>
#include <QTimer>

#include <deque>

class OverlayLayer;
class QLabel;

// The glass body of one toast: a success or error icon and the message, wrapping.
class Toast : public GlassSurface {
  Q_OBJECT
 public:
  Toast(const QString &message, bool error, double offset, QWidget *parent = nullptr);

  QString message() const;
  bool isError() const { return m_error; }
  // The bottom offset of the screen it was shown from (0: the default inset).
  double offset() const { return m_offset; }
  KitAccessibleTraits accessibleTraits() const override;

 protected:
  void kitChanged() override;

 private:
  void applyTheme();
  QLabel *m_icon;
  QLabel *m_text;
  bool m_error;
  double m_offset;
};

// The window's toasts, one at a time: a new toast sends the one on screen out and follows it.
class ToastQueue : public QObject {
  Q_OBJECT
 public:
  explicit ToastQueue(OverlayLayer *layer);
  ~ToastQueue() override;

  void show(const QString &message, bool error, double offset);

  // The toast on screen (entering, shown or leaving), if any.
  Toast *current() const { return m_current; }
  qsizetype waiting() const { return qsizetype(m_queue.size()); }
  bool isShowing() const { return m_current || !m_queue.empty(); }
  void relayout();

 signals:
  // A toast finished its entrance.
  void shown(const QString &message);
  // A toast finished its exit.
  void hidden(const QString &message);

 private:
  struct Pending {
    QString message;
    bool error;
    double offset;
  };
  enum class Phase { entering, shown, leaving };
  void showNext();
  void leave();
  void progressed(double value);
  QRect restingGeometry() const;

  OverlayLayer *m_layer;
  std::deque<Pending> m_queue;
  QPointer<Toast> m_current;
  Phase m_phase = Phase::entering;
  KitAnimation m_motion;
  QTimer m_display;
};

// Shows `message` as the window's toast for 4 seconds, after the one on screen has left.
void showToast(QWidget *context, const QString &message, bool error = false);
