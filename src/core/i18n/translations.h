#pragma once

#include "core/i18n/text_key.h"
#include "core/i18n/translations_loader.h"
#include "models/json.h"

#include <QHash>
#include <QObject>
#include <QString>

class SharedPreferences;
class StateScope;

// Named arguments of a text: "{name}" in the text becomes the value under "name"; a count
// picks the branch of a plural message ("{count, plural, one {# order} other {# orders}}").
using TextArgs = QHash<QString, QString>;

// The client's texts in the current language, with the server's overrides. Every visible
// text is looked up here and redone on changed().
class Translations : public QObject {
  Q_OBJECT
 public:
  explicit Translations(StateScope &scope);
  // Starts as if the operating system's locale were `systemLocale` (tests).
  Translations(StateScope &scope, const QString &systemLocale);

  // The text of the key in the current language; the key itself when it has none.
  QString text(const TextKey &key, const TextArgs &args = {}) const;
  bool has(const TextKey &key) const;

  // The current language code ("tr", "en", ...).
  const QString &locale() const { return m_locale; }
  Qt::LayoutDirection layoutDirection() const;

  // Switches the language, reloads its texts and saves the choice; the current one is a no-op.
  void setAppLocale(const QString &locale);
  // Reads the current language again (new overrides arrived).
  void reload();

 signals:
  void changed();

 private:
  const Json *find(const QString &key) const;

  SharedPreferences &m_preferences;
  TranslationsLoader m_loader;
  QString m_locale;
  Json m_texts;
};
