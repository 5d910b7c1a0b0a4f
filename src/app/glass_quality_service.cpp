/*
 * Ties the glass level's notifier to one key in the shared preferences.
 */
#include "app/glass_quality_service.h"

#include "core/state/state_scope.h"
#include "core/storage/shared_preferences.h"

void PreferencesGlassQualityStorage::load(std::function<void(std::optional<QString>)> done) {
  // Answers before load returns.
  done(m_preferences.text(kGlassQualityKey));
}

void PreferencesGlassQualityStorage::save(const QString &name) {
  m_preferences.setText(kGlassQualityKey, name);
}

// The storage is declared before the notifier, which is built over it.
GlassQualityService::GlassQualityService(StateScope &scope)
    : m_storage(scope.read<SharedPreferences>()), m_notifier(m_storage) {}
