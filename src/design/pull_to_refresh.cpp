#include "design/pull_to_refresh.h"

#include "design/loading_view.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

PullToRefresh::PullToRefresh(QScrollArea *view, Action action)
    : QObject(view), m_view(view), m_action(std::move(action)), m_spinner(new ProgressSpinner) {
  m_spinner->setParent(view);
  m_spinner->hide();
  view->viewport()->installEventFilter(this);
  view->installEventFilter(this);
}

bool PullToRefresh::handles(QEvent::Type type) {
  switch (type) {
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::Resize:
      return true;
    default:
      return false;
  }
}

bool PullToRefresh::atTop() const {
  const QScrollBar *bar = m_view->verticalScrollBar();
  return bar->value() <= bar->minimum();
}

bool PullToRefresh::eventFilter(QObject *watched, QEvent *event) {
  // The viewport still sends events (leave, destroy) from the view's destructor, when the view
  // is a plain QWidget already: nothing of it is read unless the event is one handled here.
  if (event->type() == QEvent::Destroy) {
    m_view.clear();
    return false;
  }
  if (!handles(event->type()) || !m_view) return false;
  switch (event->type()) {
    case QEvent::Wheel:
      // A wheel the viewport leaves unused goes on to the view: count it once.
      if (watched != m_view) wheel(*static_cast<QWheelEvent *>(event));
      break;
    case QEvent::MouseButtonPress: {
      const auto *mouse = static_cast<QMouseEvent *>(event);
      m_dragging = mouse->button() == Qt::LeftButton && atTop();
      m_armed = m_dragging && !m_refreshing;
      m_dragStart = mouse->position().y();
      m_pulled = 0;
      break;
    }
    case QEvent::MouseMove:
      if (m_dragging && m_armed) {
        const double pulled = static_cast<QMouseEvent *>(event)->position().y() - m_dragStart;
        if (pulled > m_pulled) pull(pulled - m_pulled);
      }
      break;
    case QEvent::MouseButtonRelease:
      m_dragging = false;
      m_armed = false;
      m_pulled = 0;
      break;
    case QEvent::Resize:
      if (watched == m_view) placeSpinner();
      break;
    default:
      break;
  }
  return false;
}

void PullToRefresh::wheel(const QWheelEvent &event) {
  // A touchpad tells where its gestures begin; a mouse wheel's spin ends when it rests.
  const bool rested = !m_lastWheel.isValid() || m_lastWheel.elapsed() >= wheelGestureGapMs;
  m_lastWheel.start();
  if (event.phase() == Qt::ScrollBegin || (event.phase() == Qt::NoScrollPhase && rested)) {
    m_armed = atTop() && !m_refreshing;
    m_pulled = 0;
  }
  // Momentum after the fingers left is not a pull.
  if (event.phase() == Qt::ScrollMomentum) return;
  const QPoint pixels = event.pixelDelta();
  const double dy = pixels.isNull() ? event.angleDelta().y() / 8.0 * 2 : pixels.y();
  if (dy > 0 && atTop()) {
    pull(dy);
  } else if (dy < 0) {
    // Scrolling down gives the pull up.
    m_armed = false;
    m_pulled = 0;
  }
}

void PullToRefresh::setOffered(bool offered) {
  m_offered = offered;
  if (!offered) {
    m_armed = false;
    m_pulled = 0;
  }
}

void PullToRefresh::pull(double pixels) {
  if (!m_armed || !m_offered) return;
  // A refresh runs: this gesture is spent, not kept for when it ends.
  if (m_refreshing) {
    m_armed = false;
    return;
  }
  m_pulled += pixels;
  if (m_pulled >= displacement) trigger();
}

void PullToRefresh::trigger() {
  m_pulled = 0;
  m_armed = false;
  run();
}

QCoro::Task<> PullToRefresh::run() {
  m_refreshing = true;
  emit refreshingChanged(true);
  placeSpinner();
  m_spinner->show();
  m_spinner->raise();
  const QPointer<PullToRefresh> self(this);
  const Action action = m_action;
  if (action) co_await action();
  if (!self) co_return;
  m_spinner->hide();
  m_refreshing = false;
  emit refreshingChanged(false);
}

void PullToRefresh::placeSpinner() {
  if (!m_view) return;
  const QSize size = m_spinner->sizeHint();
  m_spinner->setGeometry((m_view->width() - size.width()) / 2, edgeOffset, size.width(),
                         size.height());
}
