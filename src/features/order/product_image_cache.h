#pragma once

#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>

// Catalogue pictures on a network of their own (never the API client: its token must not
// reach picture hosts), fetched per address and decoded at each width asked for; a failed
// fetch is remembered so the placeholder shows without asking again.
class ProductImageCache : public QObject {
  Q_OBJECT
 public:
  ProductImageCache() = default;

  // The picture when it has arrived; starts fetching it otherwise.
  QImage image(const QString &url, int decodeWidth);

 signals:
  void loaded(const QString &url);

 private:
  QNetworkAccessManager m_network;
  QHash<QString, QImage> m_images;
  QSet<QString> m_pending;
  QSet<QString> m_failed;
};
