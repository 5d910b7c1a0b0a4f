#pragma once

#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>

class HttpTransport;

// The in-app updater of this platform: reads the appcast at the feed address and takes the
// user to the newest release in the browser. It never downloads or runs an installer.
class InAppUpdater {
 public:
  InAppUpdater(HttpTransport &transport, std::function<bool(const QUrl &)> openUrl);

  void setFeedUrl(const QUrl &feed) { m_feed = feed; }
  // True once the release's download (or else its notes) opened.
  QCoro::Task<bool> checkForUpdatesInForeground();

 private:
  HttpTransport &m_transport;
  std::function<bool(const QUrl &)> m_openUrl;
  QUrl m_feed;
};
