#include "design/route_transition.h"

#include "design/kit_animation.h"

#include <QPainter>

#include <algorithm>

namespace {

// The outgoing page is gone by this share of the transition; the incoming one starts there.
constexpr double kHandOver = 0.35;
constexpr double kStartScale = 0.92;

}  // namespace

RouteTransition::RouteTransition(const QPixmap &outgoing, QWidget *incoming, QWidget *parent)
    : KitWidget(parent),
      m_outgoing(outgoing),
      m_page(incoming),
      m_progress(new KitAnimation(this, 0)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(m_progress, &KitAnimation::valueChanged, this, &RouteTransition::follow);
}

void RouteTransition::follow(double t) {
  if (t > kHandOver && !m_outgoing.isNull()) {
    // Let go of the outgoing picture before the incoming one is taken.
    m_outgoing = QPixmap();
    if (m_page) m_incoming = m_page->grab();
  }
  if (t >= 1) emit finished();
}

void RouteTransition::start(int durationMs) {
  m_progress->jumpTo(0);
  m_progress->animateTo(1, durationMs, QEasingCurve(QEasingCurve::InOutCubic));
}

void RouteTransition::setProgress(double t) {
  m_progress->jumpTo(t);
}

double RouteTransition::progress() const {
  return m_progress->value();
}

void RouteTransition::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHints(QPainter::SmoothPixmapTransform);
  const double t = m_progress->value();
  // Background between the pages.
  p.fillRect(rect(), glass().background);
  // Outgoing page, fading out.
  if (t < kHandOver && !m_outgoing.isNull()) {
    p.setOpacity(1 - t / kHandOver);
    p.drawPixmap(rect(), m_outgoing);
  }
  // Incoming page, fading in and growing to full size.
  if (t > kHandOver && !m_incoming.isNull()) {
    const double k = std::clamp((t - kHandOver) / (1 - kHandOver), 0.0, 1.0);
    const double s = kStartScale + (1 - kStartScale) * k;
    const QRectF r(rect());
    const QSizeF size = r.size() * s;
    p.setOpacity(k);
    p.drawPixmap(QRectF(r.center() - QPointF(size.width() / 2, size.height() / 2), size),
                 m_incoming, QRectF(m_incoming.rect()));
  }
}
