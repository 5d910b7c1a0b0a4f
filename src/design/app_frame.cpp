#include "design/app_frame.h"

#include "design/frame_watchdog.h"
#include "design/glass_quality_notifier.h"
#include "design/kit_context.h"

#include <QEvent>
#include <QVBoxLayout>

AppFrame::AppFrame(GlassQualityNotifier &quality, QWidget *parent)
    : QWidget(parent),
      m_kit(new KitContext(this)),
      m_watchdog(new FrameWatchdog(quality, {}, this)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  watch(quality, this, [this](GlassQuality q) { m_kit->setGlassQuality(q); });
  m_watchdog->watch(window());
  m_kit->shareWith(window());
}

void AppFrame::setChild(QWidget *child) {
  layout()->addWidget(child);
}

bool AppFrame::event(QEvent *event) {
  // The frames to time are those of the window the frame ends up in.
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
    m_watchdog->watch(window());
    // The overlay layer is the window's child beside the frame; it reads the frame's context.
    m_kit->shareWith(window());
  }
  // The platform tells of a changed accessibility setting through a theme or palette change;
  // the flags are read again, so surfaces and animations follow without a restart.
  if (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationPaletteChange)
    m_kit->setAccessibility(platformAccessibilityFlags());
  return QWidget::event(event);
}
