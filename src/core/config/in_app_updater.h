#pragma once

#include "core/api/transport_timeouts.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <functional>

class HttpTransport;

// The in-app updater of this platform: reads the appcast at the feed address and takes the
// user to the newest release in the browser. It never downloads or runs an installer.
class InAppUpdater {
 public:
  // The transfer transport has no receive limit (uploads); the feed is a small document and
  // gets the API's limit, so a stalled feed cannot keep the update page busy for good.
  InAppUpdater(HttpTransport &transport, std::function<bool(const QUrl &)> openUrl,
               std::chrono::milliseconds feedReceiveTimeout = TransportTimeouts{}.receive);

  void setFeedUrl(const QUrl &feed) { m_feed = feed; }
  // True once the release's download (or else its notes) opened.
  QCoro::Task<bool> checkForUpdatesInForeground();

 private:
  HttpTransport &m_transport;
  std::function<bool(const QUrl &)> m_openUrl;
  std::chrono::milliseconds m_feedReceiveTimeout;
  QUrl m_feed;
};
