/*
 * Draws a turning arc, and a page that sets it below a logo on a background. A timer moves the
 * arc's angle on; it runs from show to hide unless motion is reduced, and a change of the kit
 * checks that setting and the translated name again. The page has no layout and places its
 * children by hand on each resize.
 */
#include "design/loading_view.h"

#include "core/i18n/translations.h"
#include "design/ambient_background.h"
#include "design/kit_accessible.h"
#include "design/logo_mark.h"

#include <QPainter>

namespace {
// A full turn takes 360 / 6 = 60 ticks, about 960 ms.
constexpr int kTickMs = 16;
constexpr int kDegreesPerTick = 6;
constexpr int kArcDegrees = 270;
}  // namespace

ProgressSpinner::ProgressSpinner(int size, QWidget *parent) : KitWidget(parent), m_size(size) {
  setFixedSize(size, size);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Needed here because the kitChanged() run by the base constructor doesn't reach this class's
  // override.
  nameForReaders();
  m_tick.setInterval(kTickMs);
  connect(&m_tick, &QTimer::timeout, this, [this] {
    m_angle = (m_angle + kDegreesPerTick) % 360;
    update();
  });
}

KitAccessibleTraits ProgressSpinner::accessibleTraits() const {
  KitAccessibleTraits traits;
  traits.role = QAccessible::ProgressBar;
  traits.busy = true;
  return traits;
}

void ProgressSpinner::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double stroke = tokens::block::spinnerStroke;
  QPen pen(glass().accentText, stroke);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  const QRectF ring = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
  // Qt counts arcs in sixteenths of a degree, counter-clockwise, so the negative start turns the
  // arc clockwise: one tick moves it by -96.
  p.drawArc(ring, -m_angle * 16, kArcDegrees * 16);
}

void ProgressSpinner::showEvent(QShowEvent *) {
  // Under reduced motion the arc stands still.
  if (!reduceMotionOf(this)) m_tick.start();
}

void ProgressSpinner::hideEvent(QHideEvent *) {
  m_tick.stop();
}

void ProgressSpinner::nameForReaders() {
  if (const Translations *t = kit().translations())
    setAccessibleName(t->text(TextKey(u"common.loading")));
}

void ProgressSpinner::kitChanged() {
  nameForReaders();
  if (reduceMotionOf(this))
    m_tick.stop();
  else if (isVisible())
    m_tick.start();
  KitWidget::kitChanged();
}

LoadingView::LoadingView(QWidget *parent)
    : KitWidget(parent),
      m_background(new AmbientBackground(this)),
      m_logo(new LogoMark(tokens::block::logo, this)),
      m_spinner(new ProgressSpinner(tokens::block::spinner, this)) {
  setObjectName(QStringLiteral("loadingView"));
}

void LoadingView::resizeEvent(QResizeEvent *) {
  m_background->setGeometry(rect());
  const QPointF centre = QRectF(rect()).center();
  const double logo = tokens::block::logo;
  m_logo->setGeometry(QRectF(centre.x() - logo / 2, centre.y() - logo / 2, logo, logo).toRect());
  const double spin = tokens::block::spinner;
  m_spinner->setGeometry(
      QRectF(centre.x() - spin / 2, centre.y() + tokens::block::spinnerBelow - spin / 2, spin, spin)
          .toRect());
  m_logo->raise();
  m_spinner->raise();
}
