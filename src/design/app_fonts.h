#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The kit's font family, registered from the bundled files so every machine draws the same.
inline const QString kAppFontFamily = QStringLiteral("Inter");
// The Arabic face, bundled beside Inter: Inter has no Arabic letters.
inline const QString kArabicFontFamily = QStringLiteral("Noto Sans Arabic UI");
// Chinese and Japanese share the Han letters but not their shapes: one family per language.
inline const QString kChineseFontFamily = QStringLiteral("Noto Sans CJK SC");
inline const QString kJapaneseFontFamily = QStringLiteral("Noto Sans CJK JP");
inline const QString kEmojiFontFamily = QStringLiteral("Noto Color Emoji");

// The faces Qt tries, in order, for a letter Inter lacks: Arabic, the Han family of
// `language` (Japanese shapes for "ja", Chinese ones otherwise), then colour emoji.
QStringList appFontFallbacks(const QString &language);

// Starts reading the system's font configuration on a worker thread, before the application
// object exists: it needs nothing of Qt, and it is the longest step before the first frame.
// `registerAppFonts` waits for it.
void prepareAppFonts();
// Once the application object exists: registers the bundled faces on a worker thread, so the
// start goes on meanwhile, then has the worker list every installed face. `registerAppFonts`
// waits for the faces.
void startRegisteringAppFonts();
// Waits until that worker has listed the installed faces (tests; the application's exit).
void waitForFontListing();

// Registers the bundled Inter and Arabic weights with the font database and makes
// `appFontFallbacks(language)` the fallback of Inter; returns whether Inter is available
// afterwards. The first call decides the fallbacks (Qt keeps a font once it has resolved
// it); later calls change nothing.
bool registerAppFonts(const QString &language = {});

// `beside` with the colour emoji face tried first, so a symbol that also has a plain text
// form in Inter or a fallback face (☕, 🍽) is drawn as the colour picture, at the same size.
QFont emojiFont(const QFont &beside);

// `beside` in a face whose digits all take one width, for codes read or typed digit by digit.
// Inter's own tabular figures sit behind a font feature, which Qt 6.4 cannot switch on; the Han
// family's Latin digits are tabular and are installed with it.
QFont tabularFiguresFont(const QFont &beside);

// `font` for drawing `text`: without letter-spacing when the text has letters of a script
// that joins them (Arabic), as added space pulls the joins apart.
QFont fontForText(const QFont &font, const QString &text);
