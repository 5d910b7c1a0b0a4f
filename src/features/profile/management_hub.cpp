/*
 * Builds the list of administration pages from the user's permissions and role, and resolves the
 * tint of their icons. managementHub() stores a tint as a role, not a colour, and hubTintColour()
 * looks it up in the palette given at the time of building a row.
 */
#include "features/profile/management_hub.h"

#include "design/glass_palette.h"
#include "features/profile/profile_colours.h"
#include "models/app_user.h"

// The order of the checks is the order on screen. The list is empty when no check passes, so
// callers must cope with that. A user who holds only the history permission gets two entries,
// history and then receivables.
std::vector<HubEntry> managementHub(const AppUser &user, bool reviewsOn) {
  const auto has = [&user](Permission permission) { return user.hasPermission(permission); };
  std::vector<HubEntry> hub;
  if (has(Permission::staffManage))
    hub.push_back({AppRoute::StaffRoute, QStringLiteral("badge_rounded"), TextKey(u"staff.title"),
                   HubTint::accent});
  if (has(Permission::tablesManage))
    hub.push_back({AppRoute::TablesAdminRoute, QStringLiteral("table_bar_rounded"),
                   TextKey(u"tables_admin.title"), HubTint::success});
  // Branches depend on the role itself, not on a permission.
  if (user.role() == Role::owner)
    hub.push_back({AppRoute::BranchesRoute, QStringLiteral("storefront_rounded"),
                   TextKey(u"branches.title"), HubTint::info});
  if (has(Permission::history))
    hub.push_back({AppRoute::HistoryRoute, QStringLiteral("receipt_long_rounded"),
                   TextKey(u"history.title"), HubTint::warning});
  // The permission alone is not enough: with the feature off the entry is left out for everyone.
  if (has(Permission::reviews) && reviewsOn)
    hub.push_back({AppRoute::ReviewsRoute, QStringLiteral("reviews_rounded"),
                   TextKey(u"reviews.title"), HubTint::info});
  // Whoever closes bills, reads the history or the reports follows what is owed.
  if (has(Permission::billsClose) || has(Permission::history) || has(Permission::reports))
    hub.push_back({AppRoute::ReceivablesRoute, QStringLiteral("menu_book_rounded"),
                   TextKey(u"receivables.title"), HubTint::warning});
  if (has(Permission::settingsPayments))
    hub.push_back({AppRoute::BusinessSettingsRoute, QStringLiteral("tune_rounded"),
                   TextKey(u"settings.title"), HubTint::accent});
  if (has(Permission::audit))
    hub.push_back({AppRoute::ActivityRoute, QStringLiteral("history_rounded"),
                   TextKey(u"activity.title"), HubTint::secondaryText});
  return hub;
}

// Success, info and warning are fixed colours that ignore the palette; secondary text and accent
// follow it.
QColor hubTintColour(HubTint tint, const GlassPalette &palette) {
  switch (tint) {
    case HubTint::success:
      return QColor::fromRgba(profile_colours::success);
    case HubTint::info:
      return QColor::fromRgba(profile_colours::info);
    case HubTint::warning:
      return QColor::fromRgba(profile_colours::warning);
    case HubTint::secondaryText:
      return palette.textSecondary;
    // Accent leaves the switch for the final return, which also covers a value outside the enum.
    case HubTint::accent:
      break;
  }
  return palette.accent;
}
