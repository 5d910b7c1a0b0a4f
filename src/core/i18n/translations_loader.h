#pragma once

#include "models/json.h"

#include <QMap>
#include <QString>

class PreferencesStore;

// Lays the server's overrides over a translation file: an override replaces an existing
// non-empty-text leaf only; it never adds keys, replaces objects or removes texts.
void applyTextOverrides(Json &translations, const QMap<QString, QString> &overrides);

// Reads the translations of one language: its file with the stored overrides laid over it.
class TranslationsLoader {
 public:
  explicit TranslationsLoader(PreferencesStore &preferences) : m_preferences(preferences) {}

  // The country of the locale is ignored; an unreadable file gives an empty object.
  Json load(const QString &locale) const;

 private:
  PreferencesStore &m_preferences;
};
