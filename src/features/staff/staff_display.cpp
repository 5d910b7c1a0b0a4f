/*
 * Turns roles, members and dates into the labels and colours that the staff views share. The
 * functions keep no state: each result follows from the arguments, with texts taken from the
 * translations passed in.
 */
#include "features/staff/staff_display.h"

#include "core/i18n/skeleton_date_format.h"
#include "core/i18n/translations.h"
#include "design/glass_palette.h"
#include "features/profile/user_initials.h"
#include "models/model_enum.h"

QColor roleColor(const GlassPalette &palette, Role role) {
  switch (role) {
    case Role::owner:
    case Role::custom:
      return QColor::fromRgba(staff_colours::info);
    case Role::manager:
      return QColor::fromRgba(staff_colours::success);
    case Role::kitchen:
      return QColor::fromRgba(staff_colours::warning);
    // Leaves the switch for the palette colour below. There is no default, so a compiler can warn
    // when a new role has no case.
    case Role::waiter:
      break;
  }
  return palette.textSecondary;
}

QString staffRoleLabel(Role role, const Translations &translations) {
  return translations.text(TextKey::composed(QStringLiteral("staff.roles.") + enumValueName(role)));
}

// The tests run in order, and pending is what remains: an active member who still has to change
// the password.
StaffStatus staffStatusBadge(const StaffMember &member, const Translations &translations) {
  if (!member.active())
    return {translations.text(TextKey(u"staff.disabled")), QColor::fromRgba(staff_colours::danger)};
  if (!member.mustChangePassword())
    return {translations.text(TextKey(u"staff.active")), QColor::fromRgba(staff_colours::success)};
  return {translations.text(TextKey(u"staff.pending")), QColor::fromRgba(staff_colours::warning)};
}

// An owner returns before the ids are looked at. Ids without a match in branches are skipped, so a
// member whose ids are all unknown shows the dash, just like one with none.
QString branchSummary(const StaffMember &member, const QList<Branch> &branches,
                      const Translations &translations) {
  if (member.role() == Role::owner) return translations.text(TextKey(u"staff.all_branches"));
  QStringList names;
  for (const QString &id : member.branchIds()) {
    const auto found = std::find_if(branches.begin(), branches.end(),
                                    [&id](const Branch &branch) { return branch.id() == id; });
    if (found != branches.end()) names << found->name();
  }
  return names.isEmpty() ? QStringLiteral("—") : names.join(QStringLiteral(", "));
}

QString staffInitials(const StaffMember &member) {
  const QString initials = userInitials(member.name());
  if (!initials.isEmpty()) return initials;
  const QString &email = member.email();
  if (email.isEmpty()) return {};
  // Takes a single character of the address. One outside the basic plane fills two UTF-16 units,
  // and cutting after the first would leave half a character.
  return email.left(email.size() > 1 && email[0].isHighSurrogate() ? 2 : 1).toUpper();
}

// Date and time are formatted separately and joined by a space, so the locale arranges each part
// but not their order.
QString staffDateText(const DateTime &at, const Translations &translations) {
  return formatSkeleton(at, u"yMMMd", translations.locale()) + u' ' +
         formatSkeleton(at, u"Hm", translations.locale());
}
