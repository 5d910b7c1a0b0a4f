#pragma once

#include "core/api/network_stack.h"
#include "core/api/transport_timeouts.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QUrl>

class StateScope;

// Catalogue pictures on a network of their own (never the API client: its token must not
// reach picture hosts), fetched per address and decoded at each width asked for; a failed
// fetch is remembered so the placeholder shows without asking again. A picture server that
// stops answering fails its fetch after the limits, as the API does; one that sends more than
// kMaxPictureBytes is cut off.
class ProductImageCache : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kMaxPictureBytes = 8 * 1024 * 1024;

  explicit ProductImageCache(StateScope &scope);
  // `apiBase` decides whether plain http may be used (see mayFetch).
  explicit ProductImageCache(QUrl apiBase, TransportTimeouts timeouts = {});
  ~ProductImageCache() override;

  // Whether a picture at `address` may be fetched: https anywhere; plain http only while the
  // API itself is plain http on this machine, and then only from this machine.
  static bool mayFetch(const QUrl &address, const QUrl &apiBase);

  // The picture when it has arrived; starts fetching it otherwise.
  QImage image(const QString &url, int decodeWidth);

 signals:
  void loaded(const QString &url);

 private:
  QCoro::Task<> fetch(QUrl address, QString url, QString key, int decodeWidth);

  QUrl m_apiBase;
  TransportTimeouts m_timeouts;
  NetworkStack m_network;
  QHash<QString, QImage> m_images;
  QSet<QString> m_pending;
  QSet<QString> m_failed;
};
