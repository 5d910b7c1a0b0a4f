/*
 * Keeps the remote configuration current and serves flags, settings, updates and announcements
 * from it. The cached copy is loaded first; after that a poll timer, the app becoming active, a
 * realtime event and maintenance answers all lead to refresh(). That method lets one fetch run at
 * a time and folds further requests into one more round. fetchConfig() publishes and caches the
 * answer, then loads the text overrides if their version changed. Coroutines here can outlive the
 * notifier, so they check a QPointer after each await before touching members.
 */
#include "core/config/remote_config_notifier.h"

#include "core/config/update_check.h"
#include "core/config/visible_announcements.h"
#include "core/logging/log_categories.h"

#include "core/api/api_client.h"
#include "core/i18n/supported_languages.h"
#include "core/i18n/translations_revision.h"
#include "core/realtime/realtime_client.h"
#include "core/state/state_scope.h"
#include "core/storage/preferences_store.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>

#include <utility>

RemoteConfigNotifier::RemoteConfigNotifier(StateScope &scope)
    : RemoteConfigNotifier(scope, RemoteConfigTiming{}) {}

RemoteConfigNotifier::RemoteConfigNotifier(StateScope &scope, RemoteConfigTiming timing)
    : m_api(scope.read<ApiClient>()),
      m_preferences(scope.read<PreferencesStore>()),
      m_revision(scope.read<TranslationsRevision>()),
      m_timing(timing),
      m_random(QRandomGenerator::securelySeeded()),
      m_flags(FamilyLifetime::Kept,
              [this](const Feature &feature) {
                // Starts with the current flag and then follows each new configuration.
                auto flag = std::make_unique<ValueNotifier<bool>>(featureFlag(feature));
                listen(*this, flag.get(), [this, raw = flag.get(), feature](const RemoteConfig &) {
                  // Set only on a real change, so watchers of one flag are not woken by changes
                  // elsewhere in the configuration.
                  if (raw->value() != featureFlag(feature)) raw->setValue(featureFlag(feature));
                });
                return flag;
              }),
      m_sections(FamilyLifetime::Kept, [this](const QString &section) {
        auto settings = std::make_unique<ValueNotifier<Json>>(remoteSettings(section));
        listen(*this, settings.get(), [this, raw = settings.get(), section](const RemoteConfig &) {
          if (raw->value() != remoteSettings(section)) raw->setValue(remoteSettings(section));
        });
        return settings;
      }) {
  m_api.setOnMaintenance([this] { onMaintenance(); });
  m_pollTimer.setInterval(scaled(m_timing.poll));
  connect(&m_pollTimer, &QTimer::timeout, this, [this] { refresh(); });
  m_pollTimer.start();
  m_maintenanceTimer.setSingleShot(true);
  connect(&m_maintenanceTimer, &QTimer::timeout, this, [this] {
    // Noted before the fetch, so a maintenance answer to this very fetch has to wait for the next
    // gap.
    m_lastMaintenanceFetch = std::chrono::steady_clock::now();
    refresh();
  });
  if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
    connect(app, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
              if (state == Qt::ApplicationActive) refresh();
            });
  }
  connect(&scope.read<RealtimeClient>(), &RealtimeClient::eventReceived, this,
          [this](const RealtimeEvent &event) {
            if (event.type != QLatin1String("config.changed")) return;
            // A random wait from 0 up to, but not including, changedDelay spreads the fetches of
            // clients that receive the same event.
            const auto delay =
                std::chrono::milliseconds(m_random.bounded(int(m_timing.changedDelay.count())));
            QTimer::singleShot(scaled(delay), this, [this] { refresh(); });
          });
  // Runs from the event loop, after the constructor has returned, so a holdFetches() called right
  // after construction still holds the first fetch.
  QTimer::singleShot(0, this, [this] { loadCachedConfig(); });
}

RemoteConfigNotifier::~RemoteConfigNotifier() {
  // The handler captures this; left in place, the client could call into a destroyed notifier.
  m_api.setOnMaintenance({});
}

// Shortens or stretches the waits by one factor: with a scale of 0.01, 30000 ms become 300 ms.
std::chrono::milliseconds RemoteConfigNotifier::scaled(std::chrono::milliseconds wait) const {
  return std::chrono::milliseconds(qint64(double(wait.count()) * m_timing.scale));
}

void RemoteConfigNotifier::onMaintenance() {
  // Many requests may meet the same maintenance; they ask for one fetch per gap. One that
  // comes while a fetch runs (its own answer included) asks for one more fetch after it.
  const auto gap = scaled(m_timing.maintenanceGap);
  const auto since = std::chrono::steady_clock::now() - m_lastMaintenanceFetch;
  if (since >= gap && !m_maintenanceTimer.isActive()) {
    m_lastMaintenanceFetch = std::chrono::steady_clock::now();
    refresh();
  } else if (!m_maintenanceTimer.isActive()) {
    // Waits out the rest of the gap: with a gap of 30 s and the last fetch 10 s ago, the timer
    // runs 20 s. While it runs, further calls do nothing.
    m_maintenanceTimer.start(std::chrono::duration_cast<std::chrono::milliseconds>(gap - since));
  }
}

QCoro::Task<> RemoteConfigNotifier::loadCachedConfig() {
  try {
    // Version 0 means nothing has been loaded yet; a configuration fetched in the meantime is not
    // replaced by the older cache.
    if (const auto cached = m_preferences.loadRemoteConfigJson(); cached && value().version == 0)
      setValue(RemoteConfig::fromJson(*cached));
  } catch (const std::exception &) {
    // A cache that cannot be read is no cache.
  }
  co_await refresh();
}

// Only new calls of refresh() are held; a fetch already running goes on, as does a further round
// already asked for.
void RemoteConfigNotifier::holdFetches() {
  m_held = true;
}

void RemoteConfigNotifier::releaseFetches() {
  if (!m_held) return;
  m_held = false;
  // However many requests came while held, one fetch makes up for them; with none, nothing is
  // sent.
  if (std::exchange(m_askedWhileHeld, false)) refresh();
}

// A call that finds fetches held or running returns at once, so awaiting it does not promise a
// fresh configuration.
QCoro::Task<> RemoteConfigNotifier::refresh() {
  if (m_held) {
    m_askedWhileHeld = true;
    co_return;
  }
  if (m_running) {
    m_again = true;
    co_return;
  }
  m_running = true;
  const QPointer<RemoteConfigNotifier> self(this);
  do {
    // Cleared before the fetch, so that a request arriving during it is seen by the loop
    // condition. Three such requests lead to one more round.
    m_again = false;
    co_await fetchConfig();
    // The notifier may have been destroyed during the wait; even m_again must not be read then.
    if (!self) co_return;
  } while (m_again);
  m_running = false;
}

// Handles its own failures, which lets refresh() reach the reset of m_running. The catch block
// runs without a check of self, so it must not use members.
QCoro::Task<> RemoteConfigNotifier::fetchConfig() {
  ++m_fetches;
  try {
    const QString version = QCoreApplication::applicationVersion();
    const QueryParams query{
        {QStringLiteral("platform"), QStringLiteral("windows")},
        {QStringLiteral("version"), version},
        {QStringLiteral("locale"), QLocale::system().name().section(QLatin1Char('_'), 0, 0)}};
    const QPointer<RemoteConfigNotifier> self(this);
    const Json answer = co_await m_api.get(QStringLiteral("/app/config"), query);
    if (!self) co_return;
    // Parsed completely before setValue, so an answer of the wrong shape changes neither the value
    // nor the cache.
    RemoteConfig config = RemoteConfig::fromJson(answer);
    const qint64 overridesVersion = config.translationsVersion;
    setValue(std::move(config));
    m_preferences.saveRemoteConfig(value().toCachedJson());
    qCDebug(lcConfig) << "configuration fetched, texts version" << overridesVersion;
    // Compares for difference, not for greater, so a server that goes back to a lower version also
    // triggers a sync. The configuration is already in force if this sync fails.
    if (m_preferences.readTextOverridesVersion() != overridesVersion)
      co_await syncTextOverrides(overridesVersion);
  } catch (const std::exception &error) {
    // The previous configuration stays in force; the next trigger tries again.
    qCDebug(lcConfig) << "configuration fetch failed:" << error.what();
  }
}

QCoro::Task<> RemoteConfigNotifier::syncTextOverrides(qint64 version) {
  QList<std::pair<QString, QMap<QString, QString>>> all;
  const QPointer<RemoteConfigNotifier> self(this);
  for (const SupportedLanguage &language : supportedLanguages()) {
    const Json answer = co_await m_api.get(QStringLiteral("/app/translations/") + language.code);
    if (!self) co_return;
    QMap<QString, QString> items;
    // An answer without an "items" object gives an empty map, which is still written for that
    // language. Values that are not texts are stored as their JSON, so 5 becomes "5".
    if (const auto found = answer.find("items"); found != answer.end() && found->is_object()) {
      for (const auto &[key, text] : found->items())
        items.insert(QString::fromStdString(key),
                     text.is_string() ? QString::fromStdString(text.get<std::string>())
                                      : QString::fromStdString(text.dump()));
    }
    all.append({language.code, std::move(items)});
  }
  // Stored only once every language arrived, so a failure leaves the version to retry.
  for (const auto &[code, items] : all) m_preferences.writeTextOverrides(code, items);
  // Written after the texts: if the writes are cut short, the old number remains and the next
  // fetch loads them again.
  m_preferences.writeTextOverridesVersion(int(version));
  m_revision.bumpTranslationsRevision();
}

bool RemoteConfigNotifier::featureFlag(Feature feature) const {
  const auto it = value().flags.constFind(featureKey(feature));
  // A flag the server does not send is on, so before any configuration arrives every feature is
  // enabled.
  return it == value().flags.cend() || it.value();
}

Json RemoteConfigNotifier::remoteSettings(const QString &section) const {
  // An unknown section gives an empty object, so callers can look up keys without a null check.
  return value().settings.value(section, Json::object());
}

std::shared_ptr<ValueNotifier<bool>> RemoteConfigNotifier::featureFlagNotifier(Feature feature) {
  return m_flags.get(feature);
}

std::shared_ptr<ValueNotifier<Json>> RemoteConfigNotifier::remoteSettingsNotifier(
    const QString &section) {
  return m_sections.get(section);
}

void RemoteConfigNotifier::snoozeUpdate(const QString &version) {
  m_preferences.saveSnoozedUpdate(version);
  // Watchers of the pending update read it again.
  emit changed();
}

std::optional<QString> RemoteConfigNotifier::snoozedUpdate() const {
  return m_preferences.readSnoozedUpdate();
}

std::optional<UpdateInfo> RemoteConfigNotifier::pendingUpdate() const {
  // The leading :: selects the free function; the plain name would find this member instead.
  return ::pendingUpdate(value().update, snoozedUpdate());
}

void RemoteConfigNotifier::dismissAnnouncement(const Announcement &announcement) {
  // The configuration itself keeps the announcement; dismissed ids are filtered out at each read
  // in visibleAnnouncements().
  m_preferences.addDismissedAnnouncement(announcement.id);
  // Watchers of the visible announcements read them again.
  emit changed();
}

QList<Announcement> RemoteConfigNotifier::visibleAnnouncements() const {
  return ::visibleAnnouncements(value().announcements, m_preferences.readDismissedAnnouncements());
}
