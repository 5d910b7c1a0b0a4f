#pragma once

#include <QWidget>

class FrameWatchdog;
class GlassQualityNotifier;
class KitContext;

// The outermost widget around every page: owns the kit context of its window, publishes the
// glass level the notifier holds, follows the platform's high-contrast and reduced-motion
// flags, and times the window's frames so slow ones lower it.
class AppFrame : public QWidget {
  Q_OBJECT
 public:
  AppFrame(GlassQualityNotifier &quality, QWidget *parent = nullptr);

  KitContext &kit() const { return *m_kit; }
  FrameWatchdog &watchdog() const { return *m_watchdog; }
  void setChild(QWidget *child);

 protected:
  bool event(QEvent *event) override;

 private:
  KitContext *m_kit;
  FrameWatchdog *m_watchdog;
};
