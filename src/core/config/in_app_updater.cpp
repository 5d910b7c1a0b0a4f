/*
 * Fetches the update feed, picks its newest release and opens that in the browser; each failure on
 * the way ends in false.
 */
#include "core/config/in_app_updater.h"

#include "core/api/http_transport.h"
#include "core/config/appcast.h"

InAppUpdater::InAppUpdater(HttpTransport &transport, std::function<bool(const QUrl &)> openUrl,
                           std::chrono::milliseconds feedReceiveTimeout)
    : m_transport(transport),
      m_openUrl(std::move(openUrl)),
      m_feedReceiveTimeout(feedReceiveTimeout) {}

QCoro::Task<bool> InAppUpdater::checkForUpdatesInForeground() {
  // Without a feed address set through setFeedUrl nothing is sent.
  if (!m_feed.isValid()) co_return false;
  const TransportOutcome outcome =
      co_await m_transport.send(NetRequest(m_feed), "GET", std::nullopt, m_feedReceiveTimeout);
  const auto *answer = std::get_if<TransportAnswer>(&outcome);
  if (!answer) co_return false;
  const std::optional<AppcastItem> item = newestAppcastItem(answer->body);
  if (!item) co_return false;
  // Only web addresses leave the client; the browser takes the download from there.
  for (const QUrl &url : {item->downloadUrl, item->releaseNotesUrl}) {
    const bool web =
        url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    // The order of the list matters: the notes are tried only when the download address is unfit
    // or m_openUrl returns false for it.
    if (web && !url.host().isEmpty() && m_openUrl(url)) co_return true;
  }
  co_return false;
}
