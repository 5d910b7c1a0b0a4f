#pragma once

#include "models/branch.h"
#include "models/role.h"
#include "models/staff_member.h"

#include <QColor>
#include <QList>
#include <QString>

struct GlassPalette;
class Translations;

// Fixed status colours of the staff pieces, whatever the theme.
namespace staff_colours {
inline constexpr QRgb danger = 0xFFE5484D;   // A disabled account.
inline constexpr QRgb success = 0xFF2FB67C;  // An active account; managers.
inline constexpr QRgb info = 0xFF3E7BFA;     // Owners and custom roles.
inline constexpr QRgb warning = 0xFFF2A93B;  // A pending password change; kitchen; the once note.
}  // namespace staff_colours

// The colour of a role; a waiter's follows the palette's secondary text.
QColor roleColor(const GlassPalette &palette, Role role);
QString staffRoleLabel(Role role, const Translations &translations);

struct StaffStatus {
  QString label;
  QColor colour;
};
// Disabled before pending: an inactive account reads as disabled whatever else holds.
StaffStatus staffStatusBadge(const StaffMember &member, const Translations &translations);

// The names of the member's branches in its order, "—" for none; every branch for an owner.
QString branchSummary(const StaffMember &member, const QList<Branch> &branches,
                      const Translations &translations);

// The first letters of the first two words of the name, else of the e-mail address.
QString staffInitials(const StaffMember &member);

// A member's last sign-in or a temporary password's expiry: local date and 24-hour time.
QString staffDateText(const DateTime &at, const Translations &translations);
