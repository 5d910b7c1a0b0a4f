#pragma once

#include "http_exchange.h"

#include <QString>

#include <vector>

// Every API request in arrival order, for tests that check what the client sent.
class RequestLog {
 public:
  struct Entry {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    Json body;  // the JSON body; the raw text when it is not JSON; null when empty

    QByteArray header(const QByteArray &lowerName) const;
    Json toJson() const;
  };

  void record(const HttpRequest &request);
  void clear() { m_entries.clear(); }

  const std::vector<Entry> &entries() const { return m_entries; }
  // The entries whose method and path (below "/v1", as for faults) match.
  std::vector<Entry> matching(const QByteArray &method, const QString &pathPattern) const;
  qsizetype count(const QByteArray &method, const QString &pathPattern) const;
  Json toJson() const;

 private:
  std::vector<Entry> m_entries;
};
