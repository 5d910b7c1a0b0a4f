/*
 * Shows the realtime channel's offline state as a strip whose height follows one animated value
 * from 0 (closed) to 1 (open). A status change sets the animation's target; each step asks for a
 * new layout, which reads sizeHint and moves the widgets below. Painting uses the same openHeight
 * as the size hint, so the label keeps its place in the full strip while the opening grows. The
 * text is looked up at each use, so a language change needs no stored copy refreshed.
 */
#include "shell/offline_banner.h"

#include "core/i18n/translations.h"
#include "core/realtime/realtime_client.h"
#include "design/colour_math.h"
#include "shell/shell_tokens.h"

#include <QAccessible>
#include <QPainter>
#include <QtMath>

namespace to = tokens::shell::offline;

OfflineBanner::OfflineBanner(RealtimeClient &realtime, Translations &translations, QWidget *parent)
    : KitWidget(parent), m_translations(translations), m_status(realtime.status()), m_open(this) {
  setObjectName(QStringLiteral("offlineBanner"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Jumps instead of sliding, so a banner built while offline is open from its first layout.
  m_open.jumpTo(m_status == RealtimeStatus::offline ? 1 : 0);
  connect(&m_open, &KitAnimation::valueChanged, this, [this] { updateGeometry(); });
  connect(&realtime, &RealtimeClient::statusChanged, this,
          [this](RealtimeStatus status) { setStatus(status); });
  connect(&translations, &Translations::changed, this, [this] {
    // The accessible name is set only while the strip is open, so a closed strip carries no
    // offline text.
    if (isOpen()) setAccessibleName(text());
    update();
  });
  if (isOpen()) setAccessibleName(text());
}

QString OfflineBanner::text() const {
  return m_translations.text(TextKey(u"common.offline"));
}

void OfflineBanner::setStatus(RealtimeStatus status) {
  const bool wasOpen = isOpen();
  m_status = status;
  const bool open = status == RealtimeStatus::offline;
  // Compares open states, not statuses: going from connecting to connected stores the status and
  // ends here. isOpen reads the animation's target, so a change in mid-slide still turns it round.
  if (open == wasOpen) return;
  m_open.animateTo(open ? 1 : 0, tokens::shell::selectMs, QEasingCurve(QEasingCurve::Linear));
  setAccessibleName(open ? text() : QString());
  // A live region: assistive technology reads the strip out when it appears.
  if (open) {
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
  }
}

int OfflineBanner::openHeight() const {
  const QFontMetricsF fm(theme().font(TextRole::labelMedium));
  return qCeil(fm.height()) + 2 * to::padY;
}

QSize OfflineBanner::sizeHint() const {
  // With an open height of 24 and the animation at 0.5, the strip asks for 12.
  return QSize(0, qRound(openHeight() * m_open.value()));
}

QSize OfflineBanner::minimumSizeHint() const {
  return sizeHint();
}

void OfflineBanner::kitChanged() {
  // The open height comes from the theme's font, so the layout has to ask for it again.
  updateGeometry();
  KitWidget::kitChanged();
}

void OfflineBanner::paintEvent(QPaintEvent *) {
  if (height() <= 0) return;
  QPainter p(this);
  // Amber wash.
  p.fillRect(rect(), withAlpha(QColor::fromRgba(to::amber), to::fill));
  // Label, centred in the open strip; the part outside the opening is clipped.
  const int full = openHeight();
  // The top goes negative while sliding: height 12 and full 24 give -6 before the padding, which
  // cuts the label evenly above and below.
  const QRectF strip(to::padX, (height() - full) / 2.0 + to::padY, width() - 2 * to::padX,
                     full - 2 * to::padY);
  const TextStyle &style = theme().style(TextRole::labelMedium);
  p.setFont(style.font);
  p.setPen(style.colour);
  p.drawText(strip, Qt::AlignCenter,
             QFontMetricsF(style.font).elidedText(text(), Qt::ElideRight, strip.width()));
}
