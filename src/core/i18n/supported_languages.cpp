/*
 * Holds the fixed language list and reduces any locale text to a code from it. startLanguage
 * chooses which locale to match, and matchSupportedLanguage does the matching.
 */
#include "core/i18n/supported_languages.h"

const QList<SupportedLanguage> &supportedLanguages() {
  static const QList<SupportedLanguage> languages = {
      {QStringLiteral("tr"), QStringLiteral("Türkçe")},
      {QStringLiteral("en"), QStringLiteral("English")},
      {QStringLiteral("es"), QStringLiteral("Español")},
      {QStringLiteral("ar"), QStringLiteral("العربية")},
      {QStringLiteral("pt"), QStringLiteral("Português")},
      {QStringLiteral("ru"), QStringLiteral("Русский")},
      {QStringLiteral("fr"), QStringLiteral("Français")},
      {QStringLiteral("de"), QStringLiteral("Deutsch")},
      {QStringLiteral("zh"), QStringLiteral("中文")},
      {QStringLiteral("ja"), QStringLiteral("日本語")},
  };
  return languages;
}

QString matchSupportedLanguage(const QString &locale) {
  // Both "_" and "-" separate the country ("pt_BR", "pt-BR").
  const QString language =
      locale.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
  for (const SupportedLanguage &supported : supportedLanguages()) {
    // "pt_BR" and "PT-br" both reduce to "pt"; "C" becomes "c", matches nothing and ends in the
    // fallback.
    if (supported.code == locale || supported.code == language) return supported.code;
  }
  return fallbackLanguage();
}

// An empty saved locale counts as none. A saved locale that is not supported gives the fallback
// language, and the system's is not consulted.
QString startLanguage(const std::optional<QString> &savedLocale, const QString &systemLocale) {
  return matchSupportedLanguage(savedLocale && !savedLocale->isEmpty() ? *savedLocale
                                                                       : systemLocale);
}

// Compares the bare code, so "ar_EG" must go through matchSupportedLanguage first.
bool isRightToLeft(const QString &languageCode) {
  return languageCode == QLatin1String("ar");
}
