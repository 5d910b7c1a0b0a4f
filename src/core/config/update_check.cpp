/*
 * Decides how a client update is carried out and starts it. chooseUpdateRoute picks the route, and
 * runUpdate follows it, either opening a web address or handing the feed to the in-app updater.
 * The Updater constructor fills in both the feed and the updater, so its configuration takes the
 * in-app route unless a caller changes it through config().
 */
#include "core/config/update_check.h"

#include "core/api/api_client.h"
#include "core/state/state_scope.h"
#include "core/storage/external_url.h"

QUrl feedUrlFor(const QUrl &apiBase, const QString &platform) {
  // Trailing slashes go first, so a base ending in "/api//" gives
  // "/api/public/appcast/windows.xml".
  QString base = apiBase.toString();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return QUrl(base + QStringLiteral("/public/appcast/") + platform + QStringLiteral(".xml"));
}

std::optional<QUrl> webAddressOf(const QString &text) {
  // Strict mode rejects malformed text instead of repairing it. QUrl lower-cases the scheme, so
  // "HTTPS" passes the comparison below too.
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
  if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
    return std::nullopt;
  return url;
}

UpdateRoute chooseUpdateRoute(const UpdaterConfig &config, const UpdateInfo &update) {
  if (config.feedUrl && config.updater) return UpdateRoute::inApp;
  if (webAddressOf(update.downloadUrl) || webAddressOf(update.storeUrl))
    return UpdateRoute::browser;
  return UpdateRoute::none;
}

// `config` is held by reference across the suspension and must outlive the task; `update` is a
// copy.
QCoro::Task<bool> runUpdate(UpdaterConfig &config, UpdateInfo update) {
  switch (chooseUpdateRoute(config, update)) {
    case UpdateRoute::none:
      co_return false;
    case UpdateRoute::browser: {
      std::optional<QUrl> address = webAddressOf(update.downloadUrl);
      if (!address) address = webAddressOf(update.storeUrl);
      // The browser route is chosen only when one of the two addresses parses, so `address` is set
      // here; an empty openUrl gives false.
      co_return config.openUrl &&config.openUrl(*address);
    }
    case UpdateRoute::inApp:
      break;
  }
  try {
    if (!config.feedSet) {
      config.updater->setFeedUrl(*config.feedUrl);
      // Marked after the call, so a throwing setFeedUrl is tried again next time.
      config.feedSet = true;
    }
    co_return co_await config.updater->checkForUpdatesInForeground();
  } catch (const std::exception &) {
    co_return false;
  }
}

std::optional<UpdateInfo> pendingUpdate(const UpdateInfo &update,
                                        const std::optional<QString> &snoozedVersion) {
  if (update.required || !update.recommended || update.latest.isEmpty()) return std::nullopt;
  // An absent snooze equals no version, and snoozing "2.1" still lets "2.2" through.
  if (snoozedVersion == update.latest) return std::nullopt;
  return update;
}

Updater::Updater(StateScope &scope) {
  ApiClient &api = scope.read<ApiClient>();
  m_config.feedUrl = feedUrlFor(api.baseUrl(), m_config.platform);
  m_config.openUrl = [](const QUrl &url) { return openExternalUrl(url); };
  // openUrl has to be assigned before this line, which passes it on.
  m_config.updater = std::make_shared<InAppUpdater>(api.transferTransport(), m_config.openUrl);
}
