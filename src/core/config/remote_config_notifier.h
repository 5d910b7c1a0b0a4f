#pragma once

#include "core/config/feature.h"
#include "core/config/remote_config.h"
#include "core/state/family.h"
#include "core/state/notifier.h"

#include <QRandomGenerator>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

class ApiClient;
class PreferencesStore;
class RealtimeClient;
class StateScope;
class TranslationsRevision;

struct RemoteConfigTiming {
  std::chrono::milliseconds poll{std::chrono::minutes(10)};
  // The longest random pause after "config.changed".
  std::chrono::milliseconds changedDelay{4000};
  // The shortest spacing of fetches that maintenance answers ask for.
  std::chrono::milliseconds maintenanceGap{std::chrono::seconds(15)};
  // Every pause is multiplied by this (a scaled clock for tests).
  double scale = 1.0;
};

// remoteConfigProvider: the configuration the server last sent (or the cached one until
// then), fetched by one loop that never runs twice at once.
class RemoteConfigNotifier : public ValueNotifier<RemoteConfig> {
 public:
  explicit RemoteConfigNotifier(StateScope &scope);
  RemoteConfigNotifier(StateScope &scope, RemoteConfigTiming timing);
  ~RemoteConfigNotifier() override;

  // Completes when the loop this call started ends; during a fetch it only asks for one
  // more and completes at once.
  QCoro::Task<> refresh();
  QCoro::Task<> loadCachedConfig();
  // Fetches asked for while held (the start's own, a resume) wait for the release and then
  // run as one: the client holds them until its first frame is on the screen, since setting
  // up the network stack costs that frame tens of milliseconds and no answer could come
  // before it anyway. Releasing twice, or without a hold, does nothing.
  void holdFetches();
  void releaseFetches();

  // featureFlagProvider: absent is on, anything but JSON true is off.
  bool featureFlag(Feature feature) const;
  // remoteSettingsProvider: a settings section, {} when absent.
  Json remoteSettings(const QString &section) const;
  // Watchable single flags and sections: they change only when their own value does.
  std::shared_ptr<ValueNotifier<bool>> featureFlagNotifier(Feature feature);
  std::shared_ptr<ValueNotifier<Json>> remoteSettingsNotifier(const QString &section);

  bool fetching() const { return m_running; }
  int fetchCount() const { return m_fetches; }

  // The user postponed this version of a recommended update.
  void snoozeUpdate(const QString &version);
  std::optional<QString> snoozedUpdate() const;
  // pendingUpdateProvider: the recommended update a banner offers, if any.
  std::optional<UpdateInfo> pendingUpdate() const;

  // Hides a dismissible announcement (and every other one with its id) for good.
  void dismissAnnouncement(const Announcement &announcement);
  // visibleAnnouncementsProvider: the announcements in the server's order, less the
  // dismissible ones the user dismissed.
  QList<Announcement> visibleAnnouncements() const;

 private:
  QCoro::Task<> fetchConfig();
  QCoro::Task<> syncTextOverrides(qint64 version);
  void onMaintenance();
  std::chrono::milliseconds scaled(std::chrono::milliseconds wait) const;

  ApiClient &m_api;
  PreferencesStore &m_preferences;
  TranslationsRevision &m_revision;
  RemoteConfigTiming m_timing;
  QTimer m_pollTimer;
  QTimer m_maintenanceTimer;
  QRandomGenerator m_random;
  bool m_running = false;
  bool m_again = false;
  bool m_held = false;
  bool m_askedWhileHeld = false;
  // The configuration's own requests are under way; their maintenance answers ask for no
  // further fetch, or a server in maintenance would be asked again without end.
  std::chrono::steady_clock::time_point m_lastMaintenanceFetch{};
  int m_fetches = 0;
  Family<Feature, ValueNotifier<bool>> m_flags;
  Family<QString, ValueNotifier<Json>> m_sections;
};
