/*
 * Decides which staff names and e-mail addresses are accepted, and which roles, members and
 * branches a user may act on. The management check builds on the list of assignable roles, so a
 * role the user cannot give is also one he cannot edit.
 */
#include "features/staff/staff_rules.h"

#include <QRegularExpression>

bool isValidStaffName(const QString &name) {
  // Counts code points, so an emoji stored as two UTF-16 units counts once.
  const qsizetype codePoints = name.trimmed().toUcs4().size();
  return codePoints >= 1 && codePoints <= 120;
}

bool isValidEmail(const QString &email) {
  // Every white space, as trimming knows it (a no-break or ideographic space too).
  static const QRegularExpression emailPattern(
      QRegularExpression::anchoredPattern(QStringLiteral(R"([^\s@]+@[^\s@]+\.[^\s@]+)")),
      QRegularExpression::UseUnicodePropertiesOption);
  const QString trimmed = email.trimmed();
  return trimmed.size() <= 254 && emailPattern.match(trimmed).hasMatch();
}

QList<Role> assignableRoles(const AppUser &user) {
  if (user.role() == Role::owner) return {Role::manager, Role::custom, Role::waiter, Role::kitchen};
  if (user.hasPermission(Permission::staffManage)) return {Role::waiter, Role::kitchen};
  return {};
}

bool canManageMember(const AppUser &user, const StaffMember &member) {
  if (member.id() == user.id()) return false;
  if (!assignableRoles(user).contains(member.role())) return false;
  if (user.role() == Role::owner) return true;
  // Anyone but the owner must share every branch of the member; one branch outside his own is
  // enough to refuse.
  for (const QString &branch : member.branchIds())
    if (!user.branchIds().contains(branch)) return false;
  return true;
}

QList<Branch> visibleBranches(const AppUser &user, const QList<Branch> &branches) {
  if (user.role() == Role::owner || user.branchIds().isEmpty()) return branches;
  QList<Branch> visible;
  for (const Branch &branch : branches)
    if (user.branchIds().contains(branch.id())) visible.append(branch);
  return visible;
}
