/*
 * Keeps the current language's texts as one JSON tree and looks keys up in it by their dotted
 * path. Language switches and override arrivals both load a fresh tree, then emit changed() so
 * that screens read again.
 */
#include "core/i18n/translations.h"

#include "core/i18n/message_text.h"
#include "core/i18n/supported_languages.h"
#include "core/i18n/translations_revision.h"
#include "core/state/state_scope.h"
#include "core/storage/preferences_store.h"
#include "core/storage/shared_preferences.h"

#include <QLocale>

namespace {
const QString localeKey = QStringLiteral("locale");
}

Translations::Translations(StateScope &scope) : Translations(scope, QLocale::system().name()) {}

// The members depend on their declaration order: the locale needs the preferences, and the texts
// need both the loader and the locale.
Translations::Translations(StateScope &scope, const QString &systemLocale)
    : m_preferences(scope.read<SharedPreferences>()),
      m_loader(scope.read<PreferencesStore>()),
      m_locale(startLanguage(m_preferences.text(localeKey), systemLocale)),
      m_texts(m_loader.load(m_locale)) {
  listen(scope.read<TranslationsRevision>(), this, [this](int) { reload(); });
}

const Json *Translations::find(const QString &key) const {
  const Json *node = &m_texts;
  // "common.back" steps into the object "common", then to its "back". A key that stops at an
  // object counts as missing. The pointer is into m_texts and lasts only until that is replaced.
  for (const QString &part : key.split(QLatin1Char('.'))) {
    if (!node->is_object()) return nullptr;
    const auto child = node->find(part.toStdString());
    if (child == node->end()) return nullptr;
    node = &*child;
  }
  return node->is_string() ? node : nullptr;
}

bool Translations::has(const TextKey &key) const {
  return find(key.toString()) != nullptr;
}

QString Translations::text(const TextKey &key, const TextArgs &args) const {
  const Json *found = find(key.toString());
  if (!found) return key.toString();
  const QString text = QString::fromStdString(found->get<std::string>());
  return formatMessage(text, args, m_locale);
}

Qt::LayoutDirection Translations::layoutDirection() const {
  return isRightToLeft(m_locale) ? Qt::RightToLeft : Qt::LeftToRight;
}

void Translations::setAppLocale(const QString &locale) {
  const QString language = matchSupportedLanguage(locale);
  // Compared after matching, so "en_US" while "en" is shown neither saves nor signals.
  if (language == m_locale) return;
  m_locale = language;
  m_texts = m_loader.load(m_locale);
  m_preferences.setText(localeKey, m_locale);
  // Comes last, so listeners already read the new locale and texts.
  emit changed();
}

void Translations::reload() {
  // Overrides fetched again often match what is shown; only a real change rebuilds the screens.
  Json texts = m_loader.load(m_locale);
  if (texts == m_texts) return;
  m_texts = std::move(texts);
  emit changed();
}
