#pragma once

#include "design/glass_quality_notifier.h"
#include "design/glass_quality_storage.h"

class SharedPreferences;
class StateScope;

// The stored glass level, kept among the switches read on every build.
class PreferencesGlassQualityStorage : public GlassQualityStorage {
 public:
  explicit PreferencesGlassQualityStorage(SharedPreferences &preferences)
      : m_preferences(preferences) {}
  void load(std::function<void(std::optional<QString>)> done) override;
  void save(const QString &name) override;

 private:
  SharedPreferences &m_preferences;
};

// The glass level of the client as a service of the scope: its notifier over the stored level.
class GlassQualityService {
 public:
  explicit GlassQualityService(StateScope &scope);
  GlassQualityNotifier &notifier() { return m_notifier; }

 private:
  PreferencesGlassQualityStorage m_storage;
  GlassQualityNotifier m_notifier;
};
