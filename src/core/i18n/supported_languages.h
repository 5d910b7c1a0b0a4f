#pragma once

#include <QList>
#include <QString>

#include <optional>

struct SupportedLanguage {
  QString code;
  // The language's own name, as the language picker lists it.
  QString name;
};

// The ten languages of the client, in the order the picker shows them.
const QList<SupportedLanguage> &supportedLanguages();

// The language shown when nothing better matches.
inline QString fallbackLanguage() {
  return QStringLiteral("tr");
}

// The language for a locale text ("pt_BR", "en"): the supported language equal to it, else
// the one with its language code, else the fallback.
QString matchSupportedLanguage(const QString &locale);

// The language the client starts in: the saved locale when there is one, else the system's.
QString startLanguage(const std::optional<QString> &savedLocale, const QString &systemLocale);

bool isRightToLeft(const QString &languageCode);
