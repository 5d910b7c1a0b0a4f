/*
 * Copies the whole preferences file into a hash at construction and answers reads from that hash.
 * Each setter updates the hash and QSettings together, so a read straight after a write sees the
 * new value. A key changed later through another QSettings object is not noticed here.
 */
#include "core/storage/shared_preferences.h"

#include "core/storage/preferences_file.h"

SharedPreferences::SharedPreferences() : m_settings(openPreferencesFile()) {
  const QStringList keys = m_settings->allKeys();
  for (const QString &key : keys) m_values.insert(key, m_settings->value(key));
}

SharedPreferences::~SharedPreferences() = default;

std::optional<QString> SharedPreferences::text(const QString &key) const {
  const auto it = m_values.constFind(key);
  if (it == m_values.cend() || !it->canConvert<QString>()) return std::nullopt;
  return it->toString();
}

void SharedPreferences::setText(const QString &key, const QString &value) {
  m_values.insert(key, value);
  m_settings->setValue(key, value);
}

bool SharedPreferences::flag(const QString &key) const {
  const auto it = m_values.constFind(key);
  if (it == m_values.cend()) return false;
  if (it->typeId() == QMetaType::Bool) return it->toBool();
  // The INI file keeps no types: a boolean comes back as the text "true".
  return it->typeId() == QMetaType::QString && it->toString() == QLatin1String("true");
}

void SharedPreferences::setFlag(const QString &key, bool value) {
  // The hash holds a real bool until the next start, when the file gives text instead; flag()
  // accepts both.
  m_values.insert(key, value);
  m_settings->setValue(key, value);
}
