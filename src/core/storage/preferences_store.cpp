/*
 * Keeps remote configuration, text overrides and a few small values under fixed keys in the
 * preferences file. JSON goes in as text through jsonText and comes back through readJsonObject,
 * which turns anything unusable into no value. Text overrides take one key per language, beside a
 * single version key that callers write separately.
 */
#include "core/storage/preferences_store.h"

#include "core/storage/preferences_file.h"

namespace {
const QString remoteConfigKey = QStringLiteral("zelpo.remote_config");
const QString updateSnoozedKey = QStringLiteral("zelpo.update_snoozed");
const QString textOverridesVersionKey = QStringLiteral("zelpo.text_overrides_version");
const QString textOverridesPrefix = QStringLiteral("zelpo.text_overrides.");
const QString dismissedAnnouncementsKey = QStringLiteral("zelpo.dismissed_announcements");

// Ids kept besides the newly dismissed one.
constexpr qsizetype keptDismissedIds = 50;

QString jsonText(const Json &value) {
  return QString::fromStdString(value.dump());
}
}  // namespace

PreferencesStore::PreferencesStore() : m_settings(openPreferencesFile()) {}

PreferencesStore::~PreferencesStore() = default;

std::optional<Json> PreferencesStore::readJsonObject(const QString &key) const {
  const QVariant stored = m_settings->value(key);
  if (!stored.isValid()) return std::nullopt;
  const QByteArray text = stored.toString().toUtf8();
  // With exceptions switched off, the parser returns a discarded value for bad text, so a damaged
  // entry reads as absent instead of throwing.
  Json decoded = Json::parse(text.begin(), text.end(), nullptr, false);
  if (decoded.is_discarded() || !decoded.is_object()) return std::nullopt;
  return decoded;
}

void PreferencesStore::saveRemoteConfig(const Json &config) {
  m_settings->setValue(remoteConfigKey, jsonText(config));
}

std::optional<Json> PreferencesStore::loadRemoteConfigJson() const {
  return readJsonObject(remoteConfigKey);
}

void PreferencesStore::saveSnoozedUpdate(const QString &version) {
  m_settings->setValue(updateSnoozedKey, version);
}

std::optional<QString> PreferencesStore::readSnoozedUpdate() const {
  const QVariant stored = m_settings->value(updateSnoozedKey);
  if (!stored.isValid()) return std::nullopt;
  return stored.toString();
}

int PreferencesStore::readTextOverridesVersion() const {
  bool ok = false;
  // toInt reports failure for a missing key as well as for text that is no number, so both give
  // -1.
  const int version = m_settings->value(textOverridesVersionKey).toInt(&ok);
  return ok ? version : -1;
}

void PreferencesStore::writeTextOverridesVersion(int version) {
  m_settings->setValue(textOverridesVersionKey, version);
}

void PreferencesStore::writeTextOverrides(const QString &languageCode,
                                          const QMap<QString, QString> &overrides) {
  // Starting from an object makes an empty map save as {}; a default Json would save as null,
  // which readJsonObject rejects.
  Json flat = Json::object();
  for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
    flat[it.key().toStdString()] = it.value().toStdString();
  m_settings->setValue(textOverridesPrefix + languageCode, jsonText(flat));
}

QMap<QString, QString> PreferencesStore::readTextOverrides(const QString &languageCode) const {
  QMap<QString, QString> overrides;
  const std::optional<Json> stored = readJsonObject(textOverridesPrefix + languageCode);
  if (!stored) return overrides;
  for (const auto &[key, value] : stored->items()) {
    // A number 5 becomes the text "5" through dump(). On a string dump() would add quotes and
    // escapes, so strings are taken directly.
    overrides.insert(
        QString::fromStdString(key),
        QString::fromStdString(value.is_string() ? value.get<std::string>() : value.dump()));
  }
  return overrides;
}

QStringList PreferencesStore::readDismissedAnnouncements() const {
  // An INI file can give a one-element list back as a plain string; toStringList makes a list of
  // it again, and an empty one for a missing key.
  QStringList ids = m_settings->value(dismissedAnnouncementsKey).toStringList();
  ids.removeDuplicates();
  return ids;
}

void PreferencesStore::addDismissedAnnouncement(const QString &id) {
  QStringList ids = readDismissedAnnouncements();
  // Trimming comes before the append, so the saved list holds at most 51 ids: with 51 stored,
  // mid(1) drops the oldest and the new id makes 51 again.
  if (ids.size() > keptDismissedIds) ids = ids.mid(ids.size() - keptDismissedIds);
  ids.append(id);
  m_settings->setValue(dismissedAnnouncementsKey, ids);
}
