/*
 * Paints the initials on a gradient disc with a glow behind it. The glow needs space outside the
 * disc, so roomOf() measures it from the same spec that painting uses; sizeHint() adds that space
 * and circle() takes it off again. The colours are read from the current palette on each call, so
 * nothing has to be refreshed when the accent changes.
 */
#include "features/profile/profile_avatar.h"

#include "design/colour_math.h"
#include "design/shadow_cache.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr int kDiameter = 88;
constexpr double kDarkenedEnd = 0.25;  // Share of black in the gradient's far end.
constexpr double kGlowAlpha = 0.35;
constexpr int kInitialsSize = 30;

// The one description of the glow, for both measuring and painting; a change here moves the
// widget's size along with it.
ShadowSpec glowOf(const QColor &accent) {
  return {withAlpha(accent, kGlowAlpha), QPointF(0, 8), 20, -4};
}

// Each side is rounded up, so a room of 12.2 becomes 13 and the glow is not cut off.
QMargins roomOf(const QColor &accent) {
  const QMarginsF room = shadowRoom(glowOf(accent));
  return {int(std::ceil(room.left())), int(std::ceil(room.top())), int(std::ceil(room.right())),
          int(std::ceil(room.bottom()))};
}
}  // namespace

ProfileAvatar::ProfileAvatar(const QString &initials, QWidget *parent)
    : KitWidget(parent), m_initials(initials) {
  setObjectName(QStringLiteral("profileAvatar"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setAccessibleName(initials);
}

QSize ProfileAvatar::sizeHint() const {
  const QMargins room = roomOf(glass().accent);
  return QSize(kDiameter, kDiameter).grownBy(room);
}

// The room can differ from side to side, so the disc is centred in what remains after removing it,
// not in the widget. The diameter stays 88 even if the widget gets another size.
QRectF ProfileAvatar::circle() const {
  const QMargins room = roomOf(glass().accent);
  const QRectF inner = QRectF(rect()).marginsRemoved(QMarginsF(room));
  const QPointF centre = inner.center();
  return {centre.x() - kDiameter / 2.0, centre.y() - kDiameter / 2.0, kDiameter, kDiameter};
}

// Lets a parent allow for the empty strip under the disc when it spaces what follows.
int ProfileAvatar::roomBelow() const {
  return roomOf(glass().accent).bottom();
}

QColor ProfileAvatar::gradientStart() const {
  return glass().accent;
}

// A channel of 200 ends at 150, a quarter of the way to black.
QColor ProfileAvatar::gradientEnd() const {
  return lerpColour(glass().accent, QColor(Qt::black), kDarkenedEnd);
}

void ProfileAvatar::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  const QRectF c = circle();
  // Glow.
  kit().shadows().paint(p, c, kDiameter / 2.0, glowOf(glass().accent));
  // Diagonal fill.
  QLinearGradient fill(c.topLeft(), c.bottomRight());
  fill.setColorAt(0, gradientStart());
  fill.setColorAt(1, gradientEnd());
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(c);
  // Initials.
  p.setFont(theme().font(TextRole::headlineMedium, kInitialsSize, 600));
  p.setPen(glass().onAccent);
  p.drawText(c, Qt::AlignCenter, m_initials);
}
