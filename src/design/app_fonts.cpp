#include "design/app_fonts.h"

#include <QDirIterator>
#include <QFontDatabase>

#include <algorithm>

QStringList appFontFallbacks(const QString &language) {
  const bool japanese = language == QLatin1String("ja");
  return {kArabicFontFamily, japanese ? kJapaneseFontFamily : kChineseFontFamily,
          japanese ? kChineseFontFamily : kJapaneseFontFamily, kEmojiFontFamily};
}

bool registerAppFonts(const QString &language) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    QDirIterator it(QStringLiteral(":/fonts"), QDir::Files);
    while (it.hasNext()) QFontDatabase::addApplicationFont(it.next());
    QFont::insertSubstitutions(kAppFontFamily, appFontFallbacks(language));
  }
  return QFontDatabase::families().contains(kAppFontFamily);
}

QFont emojiFont(const QFont &beside) {
  QFont font = beside;
  QStringList families = beside.families();
  families.removeAll(kEmojiFontFamily);
  families.prepend(kEmojiFontFamily);
  font.setFamilies(families);
  return font;
}

QFont tabularFiguresFont(const QFont &beside) {
  QFont font = beside;
  QStringList families = beside.families();
  if (families.isEmpty()) families << beside.family();
  families.removeAll(kChineseFontFamily);
  families.prepend(kChineseFontFamily);
  font.setFamilies(families);
  return font;
}

QFont fontForText(const QFont &font, const QString &text) {
  if (font.letterSpacing() == 0) return font;
  const bool joins = std::any_of(text.begin(), text.end(), [](QChar c) {
    switch (c.script()) {
      case QChar::Script_Arabic:
      case QChar::Script_Syriac:
      case QChar::Script_Mongolian:
      case QChar::Script_Nko:
      case QChar::Script_Mandaic:
        return true;
      default:
        return false;
    }
  });
  if (!joins) return font;
  QFont plain = font;
  plain.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  return plain;
}
