#pragma once

#include "core/i18n/text_key.h"
#include "core/navigation/app_route.h"

#include <QColor>
#include <QString>

#include <vector>

class AppUser;
struct GlassPalette;

// How a hub row's icon is tinted: a palette role or a fixed status colour.
enum class HubTint { accent, success, info, warning, secondaryText };

// One administration page the user may open from the profile tab.
struct HubEntry {
  AppRoute route;
  QString icon;
  TextKey title;
  HubTint tint;
};

// The administration pages the user may open, in the order the hub lists them; the reviews
// only while their feature is on.
std::vector<HubEntry> managementHub(const AppUser &user, bool reviewsOn = true);

QColor hubTintColour(HubTint tint, const GlassPalette &palette);
