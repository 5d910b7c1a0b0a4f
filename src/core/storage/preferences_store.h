#pragma once

#include "models/json.h"

#include <QMap>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Settings and caches that are read when needed: remote configuration, update snooze, text
// overrides and dismissed announcements. Every call goes to the preferences file (the file
// is small and Qt keeps it cached, so the calls are synchronous).
class PreferencesStore {
 public:
  PreferencesStore();
  ~PreferencesStore();

  void saveRemoteConfig(const Json &config);
  // None when nothing is stored, the text is not JSON or the JSON is not an object.
  std::optional<Json> loadRemoteConfigJson() const;

  void saveSnoozedUpdate(const QString &version);
  std::optional<QString> readSnoozedUpdate() const;

  // -1 when no version is stored, so any version the server sends differs from it.
  int readTextOverridesVersion() const;
  void writeTextOverridesVersion(int version);

  // A flat map of dotted translation keys to texts, per language code.
  void writeTextOverrides(const QString &languageCode, const QMap<QString, QString> &overrides);
  // Empty when nothing usable is stored; values that are not texts are turned into text.
  QMap<QString, QString> readTextOverrides(const QString &languageCode) const;

  // Announcement ids, oldest first, without duplicates.
  QStringList readDismissedAnnouncements() const;
  // Keeps the 50 newest earlier ids and appends the new one.
  void addDismissedAnnouncement(const QString &id);

 private:
  std::optional<Json> readJsonObject(const QString &key) const;

  std::unique_ptr<QSettings> m_settings;
};
