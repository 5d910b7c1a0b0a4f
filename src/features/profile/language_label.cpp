/*
 * Finds the language by an exact match of its code and falls back to the code itself.
 */
#include "features/profile/language_label.h"

#include "core/i18n/supported_languages.h"

QString languageLabel(const QString &code) {
  for (const SupportedLanguage &language : supportedLanguages())
    if (language.code == code) return language.name;
  return code;
}
