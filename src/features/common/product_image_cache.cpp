#include "features/common/product_image_cache.h"

#include "core/api/api_base_url.h"
#include "core/api/api_client.h"
#include "core/api/reply_deadline.h"
#include "core/api/reply_size_limit.h"
#include "core/state/state_scope.h"

#include "design/upright_image.h"

#include <QNetworkReply>
#include <QUrl>

#include <climits>

ProductImageCache::ProductImageCache(StateScope &scope)
    : ProductImageCache(scope.read<ApiClient>().baseUrl()) {}

ProductImageCache::ProductImageCache(QUrl apiBase, TransportTimeouts timeouts)
    : m_apiBase(std::move(apiBase)), m_timeouts(timeouts) {}

bool ProductImageCache::mayFetch(const QUrl &address, const QUrl &apiBase) {
  if (!address.isValid() || address.host().isEmpty()) return false;
  if (address.scheme() == QLatin1String("https")) return true;
  return address.scheme() == QLatin1String("http") && apiBase.scheme() == QLatin1String("http") &&
         isLoopbackHost(apiBase.host()) && isLoopbackHost(address.host());
}

QImage ProductImageCache::image(const QString &url, int decodeWidth) {
  // One decode per size shown: a 40 px header does not hold a tile-sized picture.
  const QString key = url + QLatin1Char('#') + QString::number(decodeWidth);
  if (const auto it = m_images.constFind(key); it != m_images.constEnd()) return *it;
  if (m_pending.contains(key) || m_failed.contains(url)) return {};
  const QUrl address(url);
  // Only web addresses: a picture never reads a local file, nor travels in the clear.
  if (!mayFetch(address, m_apiBase)) {
    m_failed.insert(url);
    return {};
  }
  m_pending.insert(key);
  QNetworkReply *reply = m_network.get(QNetworkRequest(address));
  new ReplyDeadline(reply, m_timeouts);
  new ReplySizeLimit(reply, kMaxPictureBytes);
  connect(reply, &QNetworkReply::finished, this, [this, reply, url, key, decodeWidth] {
    reply->deleteLater();
    m_pending.remove(key);
    const QImage decoded = reply->error() == QNetworkReply::NoError
                               ? decodeUpright(reply->readAll(), decodeWidth)
                               : QImage();
    if (decoded.isNull()) {
      m_failed.insert(url);
      return;
    }
    m_images.insert(key, decoded);
    emit loaded(url);
  });
  return {};
}
