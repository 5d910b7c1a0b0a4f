/*
 * Adds up downward mouse movement made while the body is at its top, and asks for dismissal once
 * the sum passes the threshold. The filter only observes, so the watched widgets still get their
 * events.
 */
#include "design/sheet_drag_dismiss.h"

#include "design/design_tokens.h"

#include <QMouseEvent>
#include <QWidget>

SheetDragDismiss::SheetDragDismiss(std::function<bool()> atTop, QObject *parent)
    : QObject(parent), m_atTop(std::move(atTop)) {}

void SheetDragDismiss::watch(QWidget *widget) { widget->installEventFilter(this); }

void SheetDragDismiss::beginGesture() { m_pull = 0; }

void SheetDragDismiss::pullBy(double pixels) {
  // Upward movement takes nothing off the sum, and once closing is set no later pull can emit the
  // signal again.
  if (m_closing || pixels <= 0) return;
  m_pull += pixels;
  if (m_pull > tokens::overlay::dragDismiss) {
    m_closing = true;
    emit dismissRequested();
  }
}

bool SheetDragDismiss::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto *e = static_cast<QMouseEvent *>(event);
      if (e->button() == Qt::LeftButton) {
        beginGesture();
        m_dragging = true;
        m_last = e->globalPosition();
      }
      break;
    }
    case QEvent::MouseMove: {
      auto *e = static_cast<QMouseEvent *>(event);
      if (!m_dragging || !(e->buttons() & Qt::LeftButton)) break;
      const double dy = e->globalPosition().y() - m_last.y();
      // Moves on even when the pull is not counted, so distance spent scrolling back to the top is
      // left out.
      m_last = e->globalPosition();
      if (dy > 0 && (!m_atTop || m_atTop())) pullBy(dy);
      break;
    }
    case QEvent::MouseButtonRelease:
      m_dragging = false;
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
