#pragma once

#include <QString>

// The kit's font family, registered from the bundled files so every machine draws the same.
inline const QString kAppFontFamily = QStringLiteral("Inter");

// Registers the bundled Inter weights with the font database; returns whether the family
// is available afterwards. Safe to call more than once.
bool registerAppFonts();
