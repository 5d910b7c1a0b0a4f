#pragma once

#include "core/config/in_app_updater.h"
#include "core/config/remote_config.h"

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class StateScope;

enum class UpdateRoute { browser, inApp, none };

// updaterProvider: how this build carries out an update.
struct UpdaterConfig {
  QString platform = QStringLiteral("windows");
  std::optional<QUrl> feedUrl;
  std::shared_ptr<InAppUpdater> updater;
  std::function<bool(const QUrl &)> openUrl;
  bool feedSet = false;
};

// "<api base>/public/appcast/windows.xml".
QUrl feedUrlFor(const QUrl &apiBase, const QString &platform = QStringLiteral("windows"));
// A trimmed http or https address with a host, else none.
std::optional<QUrl> webAddressOf(const QString &text);
UpdateRoute chooseUpdateRoute(const UpdaterConfig &config, const UpdateInfo &update);
// True when the update was started or its link opened.
QCoro::Task<bool> runUpdate(UpdaterConfig &config, UpdateInfo update);
// The update a banner offers: a recommended, not required one, unless its version is the
// snoozed one.
std::optional<UpdateInfo> pendingUpdate(const UpdateInfo &update,
                                        const std::optional<QString> &snoozedVersion);

// The scope's single updater configuration.
class Updater {
 public:
  explicit Updater(StateScope &scope);
  UpdaterConfig &config() { return m_config; }

 private:
  UpdaterConfig m_config;
};
