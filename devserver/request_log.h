#pragma once

#include "http_exchange.h"

#include <QString>

#include <deque>
#include <optional>
#include <vector>

// How much of the latest traffic the request log keeps.
struct RequestLogLimits {
  qsizetype maxEntries = 5000;
  qsizetype maxBytes = 16 * 1024 * 1024;
};

// The latest API requests in arrival order, for tests that check what the client sent. Kept
// only with test control, as a ring bounded in entries and bytes. Passwords, tokens, tickets
// and "Authorization" values are held sealed with a key of this log alone, and opened only in
// what entries() and matching() hand out; toJson() shows them as "[redacted]".
class RequestLog {
 public:
  using Limits = RequestLogLimits;

  struct Entry {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    Json body;  // the JSON body; the raw text when it is not JSON; null when empty

    QByteArray header(const QByteArray &lowerName) const;
    Json toJson() const;
  };

  explicit RequestLog(Limits limits = {});
  void setLimits(Limits limits);

  void record(const HttpRequest &request);
  void clear();

  // What the ring still holds, oldest first: a view that stays valid until the next call or
  // clear(), as a test that reads it while more requests arrive expects.
  const std::vector<Entry> &entries() const;
  qsizetype size() const { return qsizetype(m_ring.size()); }
  // The entries whose method and path (below "/v1", as for faults) match.
  std::vector<Entry> matching(const QByteArray &method, const QString &pathPattern) const;
  qsizetype count(const QByteArray &method, const QString &pathPattern) const;
  Json toJson() const;

 private:
  struct Secret {
    enum class Place { Header, Query, Body } place;
    QString where;  // header name, query key or JSON pointer of the body
    QByteArray sealed;
  };
  struct Stored {
    Entry entry;  // secrets replaced by "[redacted]"
    std::vector<Secret> secrets;
    qsizetype bytes = 0;
  };

  Entry opened(const Stored &stored) const;
  void trim();

  Limits m_limits;
  QByteArray m_key;
  std::deque<Stored> m_ring;
  qsizetype m_bytes = 0;
  // The opened view of entries(), built anew on the first call after a change.
  mutable std::optional<std::vector<Entry>> m_opened;
  mutable bool m_openedStale = true;
};
