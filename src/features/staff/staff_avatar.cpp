/*
 * Paints a round avatar with a member's initials. The initials are worked out once at
 * construction, while both colours are computed from the current palette at each paint. Without
 * initials the plain disc remains.
 */
#include "features/staff/staff_avatar.h"

#include "design/colour_math.h"
#include "design/glass_palette.h"
#include "design/kit_context.h"
#include "features/staff/staff_display.h"

#include <QPainter>

namespace {
constexpr double kAvatarFillDark = 0.24;
constexpr double kAvatarFillLight = 0.16;
constexpr double kAvatarTextShare = 0.38;
constexpr int kAvatarTextWeight = 700;
}  // namespace

// m_initials reads m_member, not the moved-from argument, and therefore relies on m_member being
// declared before it.
StaffAvatar::StaffAvatar(StaffMember member, int size, QWidget *parent)
    : KitWidget(parent),
      m_member(std::move(member)),
      m_initials(staffInitials(m_member)),
      m_size(size) {
  setFixedSize(size, size);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor StaffAvatar::fillColour() const {
  return withAlpha(roleColor(glass(), m_member.role()),
                   glass().isDark() ? kAvatarFillDark : kAvatarFillLight);
}

QColor StaffAvatar::initialsColour() const {
  // The fill is translucent, so contrast is measured against what it looks like on the glass base,
  // not against the raw tint.
  return ensureContrast(roleColor(glass(), m_member.role()),
                        compositeOver(fillColour(), glass().glassBase()),
                        tokens::contrast::readable);
}

void StaffAvatar::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  const QRectF disc(0, 0, m_size, m_size);
  // Tinted disc.
  p.setPen(Qt::NoPen);
  p.setBrush(fillColour());
  p.drawEllipse(disc);
  // Initials.
  if (m_initials.isEmpty()) return;
  // The text scales with the disc: 0.38 * 40 = 15.2 gives 15 pixels, 0.38 * 52 = 19.76 gives 20.
  p.setFont(
      theme().font(TextRole::labelLarge, qRound(kAvatarTextShare * m_size), kAvatarTextWeight));
  p.setPen(initialsColour());
  p.drawText(disc, Qt::AlignCenter, m_initials);
}
