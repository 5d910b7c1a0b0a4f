#include "design/focus_return.h"

#include "design/design_tokens.h"
#include "design/modal_surface.h"

#include <QApplication>
#include <QWidget>

#include <limits>

namespace {

bool isInSheet(const QWidget *widget) {
  for (const QWidget *w = widget; w; w = w->parentWidget())
    if (qobject_cast<const ModalSurface *>(w)) return true;
  return false;
}

}  // namespace

FocusReturn::FocusReturn(QWidget *control, QObject *parent) : QObject(parent), m_control(control) {
  m_seek.setInterval(tokens::duration::focusSeek);
  connect(&m_seek, &QTimer::timeout, this, &FocusReturn::seek);
  remember();
}

void FocusReturn::remember() {
  if (!m_control) return;
  m_window = m_control->window();
  m_kind = m_control->metaObject()->className();
  m_name = m_control->objectName();
  m_readerName = m_control->accessibleName();
  m_centre = m_control->mapTo(m_window, m_control->rect().center());
}

void FocusReturn::give() {
  if (m_given) return;
  m_given = true;
  remember();
  // Not the window's child: the sheet may close while the window is taking its children down.
  setParent(qApp);
  if (!m_window) {
    deleteLater();
    return;
  }
  connect(m_window, &QObject::destroyed, this, &QObject::deleteLater);
  // Connected before setFocus(): the change that call causes is ignored by the now == m_control
  // test.
  connect(qApp, &QApplication::focusChanged, this, &FocusReturn::onFocusChanged);
  if (m_control && m_control->isVisible() && m_control->isEnabled()) {
    connect(m_control, &QObject::destroyed, this, &FocusReturn::onControlGone);
    m_control->setFocus(Qt::OtherFocusReason);
    return;
  }
  onControlGone();
}

void FocusReturn::onFocusChanged(QWidget *old, QWidget *now) {
  if (!now || now == m_control) return;
  // Hiding the control hands its focus down the chain: the control went, not the user.
  if (m_control && old == m_control && !m_control->isVisible()) {
    onControlGone();
    return;
  }
  // So does a closing sheet, or a focused widget being deleted.
  if (!m_control && (!old || isInSheet(old))) return;
  // The focus moved on by itself, so a later seek must not pull it back.
  deleteLater();
}

void FocusReturn::onControlGone() {
  m_control = nullptr;
  m_tries = 0;
  // The page builds the new control after dropping the old one, often in the same turn.
  QMetaObject::invokeMethod(this, &FocusReturn::seek, Qt::QueuedConnection);
}

void FocusReturn::seek() {
  if (m_control) return;
  // The search runs before the time check, so the last try counts too. With an interval of 50 and
  // a wait of 500, the eleventh failure ends it: 10 * 50 >= 500.
  if (focusStandIn() || m_tries++ * tokens::duration::focusSeek >= tokens::duration::focusWait) {
    m_seek.stop();
    deleteLater();
  } else if (!m_seek.isActive()) {
    m_seek.start();
  }
}

bool FocusReturn::focusStandIn() {
  if (!m_window) return false;
  QWidget *best = nullptr;
  bool bestNamed = false;
  qint64 bestDistance = std::numeric_limits<qint64>::max();
  for (QWidget *widget : m_window->findChildren<QWidget *>()) {
    if (widget->metaObject()->className() != m_kind || widget->objectName() != m_name) continue;
    if (!widget->isVisible() || !widget->isEnabled() || !(widget->focusPolicy() & Qt::TabFocus))
      continue;
    if (isInSheet(widget)) continue;
    const bool named = widget->accessibleName() == m_readerName;
    const QPoint d = widget->mapTo(m_window, widget->rect().center()) - m_centre;
    // The squared distance is enough for comparing; 64 bits keep the squares from overflowing.
    const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
    // A matching accessible name outranks distance: one 90 px away beats a differently named
    // widget at 5 px. Between equals the nearer centre wins, and on a tie the first found stays.
    if ((named && !bestNamed) || (named == bestNamed && distance < bestDistance)) {
      best = widget;
      bestNamed = named;
      bestDistance = distance;
    }
  }
  if (!best) return false;
  best->setFocus(Qt::OtherFocusReason);
  return true;
}
