#include "features/common/product_image_cache.h"

#include "core/api/api_base_url.h"
#include "core/api/api_client.h"
#include "core/state/state_scope.h"

#include "design/upright_image.h"

#include <QUrl>

#include <climits>

ProductImageCache::ProductImageCache(StateScope &scope)
    : ProductImageCache(scope.read<ApiClient>().baseUrl()) {}

ProductImageCache::ProductImageCache(QUrl apiBase, TransportTimeouts timeouts)
    : m_apiBase(std::move(apiBase)), m_timeouts(timeouts) {}

ProductImageCache::~ProductImageCache() {
  // Fetches still running end now, while the rest of the cache is whole.
  m_network.close();
}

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
  fetch(address, url, key, decodeWidth);
  return {};
}

QCoro::Task<> ProductImageCache::fetch(QUrl address, QString url, QString key, int decodeWidth) {
  NetworkAccess *network = m_network.access();
  NetResult result;
  if (network) {
    NetExchange exchange;
    exchange.request = NetRequest(std::move(address));
    exchange.limits = m_timeouts;
    exchange.maxAnswerBytes = kMaxPictureBytes;
    // As a browser would: a picture host may send it on, but never to a less safe address.
    exchange.followSafeRedirects = true;
    result = co_await network->exchange(std::move(exchange));
  }
  m_pending.remove(key);
  const bool answered = result.failureKind.isEmpty() && !result.refusal && result.status &&
                        *result.status >= 200 && *result.status < 300;
  const QImage decoded = answered ? decodeUpright(result.body, decodeWidth) : QImage();
  if (decoded.isNull()) {
    m_failed.insert(url);
    co_return;
  }
  m_images.insert(key, decoded);
  emit loaded(url);
}
