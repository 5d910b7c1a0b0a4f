#pragma once

#include "core/api/transport_timeouts.h"

#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>

// Catalogue pictures on a network of their own (never the API client: its token must not
// reach picture hosts), fetched per address and decoded at each width asked for; a failed
// fetch is remembered so the placeholder shows without asking again. A picture server that
// stops answering fails its fetch after the limits, as the API does.
class ProductImageCache : public QObject {
  Q_OBJECT
 public:
  explicit ProductImageCache(TransportTimeouts timeouts = {}) : m_timeouts(timeouts) {}

  // The picture when it has arrived; starts fetching it otherwise.
  QImage image(const QString &url, int decodeWidth);

 signals:
  void loaded(const QString &url);

 private:
  TransportTimeouts m_timeouts;
  QNetworkAccessManager m_network;
  QHash<QString, QImage> m_images;
  QSet<QString> m_pending;
  QSet<QString> m_failed;
};
