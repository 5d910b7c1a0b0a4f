#include "core/i18n/translations.h"

#include "core/i18n/local_digits.h"
#include "core/i18n/plural_text.h"
#include "core/i18n/supported_languages.h"
#include "core/i18n/translations_revision.h"
#include "core/state/state_scope.h"
#include "core/storage/preferences_store.h"
#include "core/storage/shared_preferences.h"

#include <QLocale>
#include <QRegularExpression>

namespace {
const QString localeKey = QStringLiteral("locale");
}

Translations::Translations(StateScope &scope) : Translations(scope, QLocale::system().name()) {}

Translations::Translations(StateScope &scope, const QString &systemLocale)
    : m_preferences(scope.read<SharedPreferences>()),
      m_loader(scope.read<PreferencesStore>()),
      m_locale(startLanguage(m_preferences.text(localeKey), systemLocale)),
      m_texts(m_loader.load(m_locale)) {
  listen(scope.read<TranslationsRevision>(), this, [this](int) { reload(); });
}

const Json *Translations::find(const QString &key) const {
  const Json *node = &m_texts;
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
  QString text = QString::fromStdString(found->get<std::string>());
  if (args.isEmpty()) return text;
  // Counts are written in the language's digits, like its amounts and times; the plural
  // branch is still chosen from the number itself.
  TextArgs shown = args;
  static const QRegularExpression figures(QStringLiteral("^-?[0-9]+$"));
  for (auto it = shown.begin(); it != shown.end(); ++it)
    if (figures.match(it.value()).hasMatch()) it.value() = localDigits(it.value(), m_locale);
  text = selectPlurals(text, args, m_locale, shown);

  // One pass, so an argument's value is never read as a placeholder itself.
  static const QRegularExpression placeholder(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
  QString filled;
  qsizetype last = 0;
  for (auto it = placeholder.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch match = it.next();
    const auto value = shown.constFind(match.captured(1));
    if (value == shown.cend()) continue;
    filled += QStringView(text).mid(last, match.capturedStart() - last);
    filled += *value;
    last = match.capturedEnd();
  }
  filled += QStringView(text).mid(last);
  return filled;
}

Qt::LayoutDirection Translations::layoutDirection() const {
  return isRightToLeft(m_locale) ? Qt::RightToLeft : Qt::LeftToRight;
}

void Translations::setAppLocale(const QString &locale) {
  const QString language = matchSupportedLanguage(locale);
  if (language == m_locale) return;
  m_locale = language;
  m_texts = m_loader.load(m_locale);
  m_preferences.setText(localeKey, m_locale);
  emit changed();
}

void Translations::reload() {
  m_texts = m_loader.load(m_locale);
  emit changed();
}
