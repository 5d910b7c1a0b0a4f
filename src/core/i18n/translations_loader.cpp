/*
 * Loads a language's JSON file from the Qt resources and writes the stored overrides into it.
 * Every failure on the way leaves an empty object, so callers can always look keys up in the
 * result.
 */
#include "core/i18n/translations_loader.h"

#include "core/storage/preferences_store.h"

#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTranslations, "zelpo.i18n")

void applyTextOverrides(Json &translations, const QMap<QString, QString> &overrides) {
  for (auto it = overrides.cbegin(); it != overrides.cend(); ++it) {
    if (it.value().isEmpty()) continue;
    const QStringList parts = it.key().split(QLatin1Char('.'));
    Json *node = &translations;
    // Walks all parts but the last: for "common.back" it enters "common" and leaves "back" as the
    // leaf. A missing or non-object step sets `node` to null and ends the walk.
    for (qsizetype i = 0; i + 1 < parts.size() && node; ++i) {
      const auto child = node->find(parts.at(i).toStdString());
      node = child != node->end() && child->is_object() ? &*child : nullptr;
    }
    if (!node || !node->is_object()) continue;
    const auto leaf = node->find(parts.last().toStdString());
    if (leaf == node->end() || !leaf->is_string()) continue;
    *leaf = it.value().toStdString();
  }
}

Json TranslationsLoader::load(const QString &locale) const {
  const QString code = locale.section(QLatin1Char('_'), 0, 0);
  QFile file(QStringLiteral(":/translations/%1.json").arg(code));
  Json translations = Json::object();
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray bytes = file.readAll();
    // Parsing without exceptions turns bad JSON into a discarded value, which the object test
    // below rejects.
    Json decoded = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (decoded.is_object()) translations = std::move(decoded);
  }
  if (translations.empty()) qCWarning(lcTranslations) << "No translation file for" << code;
  applyTextOverrides(translations, m_preferences.readTextOverrides(code));
  return translations;
}
