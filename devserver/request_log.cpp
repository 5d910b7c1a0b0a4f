/*
 * Keeps the latest requests in a ring and hides their secret values while they are stored.
 * record() puts a marker in place of a secret and keeps the sealed value beside the entry, with
 * the place it came from; opened() reverses this on a copy. entries() and matching() hand out
 * opened copies, while toJson() writes the stored entries with their markers. The ring and its
 * byte total change together, and trim() brings both back under the limits.
 */
#include "request_log.h"

#include "path_pattern.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>

namespace {
// Also the mark by which opened() finds the header or query item to restore.
const QByteArray kRedacted = "[redacted]";
constexpr qsizetype kNonceBytes = 16;
// A flat charge per entry, so that requests without a body also use up the byte limit.
constexpr qsizetype kEntryOverhead = 256;

// Compares exactly, so the names must arrive in lower case.
bool isSecretHeader(const QByteArray &name) {
  return name == "authorization" || name == "proxy-authorization" || name == "cookie";
}

bool isSecretKey(std::string_view key) {
  static constexpr std::array<std::string_view, 9> keys = {
      "password",   "current_password", "new_password", "refresh_token", "access_token",
      "totp_token", "change_token",     "ticket",       "code"};
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

QByteArray randomBytes(qsizetype size) {
  QByteArray bytes(size, Qt::Uninitialized);
  for (char &byte : bytes) byte = char(QRandomGenerator::system()->bounded(256));
  return bytes;
}

// XOR with a keystream of SHA-256 blocks over key, nonce and counter: enough to keep values out
// of memory dumps and crash reports, with the key never leaving this log.
QByteArray crypt(const QByteArray &key, const QByteArray &nonce, QByteArray text) {
  // A block of the stream covers 32 bytes: a text of 40 takes block 0 for bytes 0 to 31 and the
  // first 8 bytes of block 1 for the rest. XOR undoes itself, so the same call seals and opens.
  for (qsizetype offset = 0, block = 0; offset < text.size(); ++block) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(key);
    hash.addData(nonce);
    hash.addData(QByteArray::number(block));
    const QByteArray stream = hash.result();
    for (qsizetype i = 0; i < stream.size() && offset < text.size(); ++i, ++offset)
      text[offset] = char(text[offset] ^ stream[i]);
  }
  return text;
}

QByteArray seal(const QByteArray &key, const QByteArray &plain) {
  // A fresh nonce makes equal values look different once sealed. It is stored in front, so a value
  // of 5 bytes takes 16 + 5 = 21.
  const QByteArray nonce = randomBytes(kNonceBytes);
  return nonce + crypt(key, nonce, plain);
}

QByteArray open(const QByteArray &key, const QByteArray &sealed) {
  return crypt(key, sealed.left(kNonceBytes), sealed.mid(kNonceBytes));
}

// Replaces the text values of secret keys, at any depth, collecting their pointers.
void redact(Json &value, const Json::json_pointer &at,
            std::vector<std::pair<std::string, QByteArray>> &found) {
  if (value.is_object()) {
    for (auto &[key, member] : value.items()) {
      if (member.is_string() && isSecretKey(key)) {
        // The value must be copied before the marker overwrites it. In {"user": {"password": "x"}}
        // the pointer collected is /user/password, which opened() later uses to put the text back.
        found.emplace_back((at / key).to_string(),
                           QByteArray::fromStdString(member.get<std::string>()));
        member = kRedacted.toStdString();
      } else {
        redact(member, at / key, found);
      }
    }
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) redact(value[i], at / i, found);
  }
}
}  // namespace

QByteArray RequestLog::Entry::header(const QByteArray &lowerName) const {
  for (const auto &[name, value] : headers) {
    if (name == lowerName) return value;
  }
  return {};
}

Json RequestLog::Entry::toJson() const {
  // An object holds one value per key, so of a query key or header sent twice the last value is
  // shown.
  Json queryObject = Json::object();
  for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
    queryObject[key.toStdString()] = value.toStdString();
  Json headerObject = Json::object();
  for (const auto &[name, value] : headers) headerObject[name.toStdString()] = value.toStdString();
  return {{"method", method.toStdString()},
          {"path", path.toStdString()},
          {"query", queryObject},
          {"headers", headerObject},
          {"body", body}};
}

RequestLog::RequestLog(Limits limits) : m_limits(limits), m_key(randomBytes(32)) {}

void RequestLog::setLimits(Limits limits) {
  m_limits = limits;
  // Lower limits can drop entries right away in trim(), so the opened view has to be rebuilt.
  m_openedStale = true;
  trim();
}

void RequestLog::clear() {
  m_ring.clear();
  m_bytes = 0;
  // An empty view is enough to make entries() build a new one. References handed out earlier end
  // here; the key and the limits stay.
  m_opened.reset();
}

void RequestLog::record(const HttpRequest &request) {
  m_openedStale = true;
  Stored stored;
  Entry &entry = stored.entry;
  entry.method = request.method;
  entry.path = request.path;
  // Secrets are kept in the order of the headers, on which opened() relies when a name occurs
  // twice.
  for (const auto &[name, value] : request.headers) {
    if (isSecretHeader(name)) {
      stored.secrets.push_back(
          {Secret::Place::Header, QString::fromLatin1(name), seal(m_key, value)});
      entry.headers.append({name, kRedacted});
    } else {
      entry.headers.append({name, value});
    }
  }
  entry.query = request.query;
  // Pretty-decoded items round-trip through setQueryItems unchanged.
  auto items = request.query.queryItems(QUrl::PrettyDecoded);
  bool sealedAny = false;
  for (auto &[key, value] : items) {
    if (!isSecretKey(key.toStdString())) continue;
    stored.secrets.push_back({Secret::Place::Query, key, seal(m_key, value.toUtf8())});
    value = QString::fromLatin1(kRedacted);
    sealedAny = true;
  }
  // Without a sealed item the query stays exactly as it was received.
  if (sealedAny) entry.query.setQueryItems(items);
  if (auto parsed = request.json()) {
    entry.body = std::move(*parsed);
    std::vector<std::pair<std::string, QByteArray>> found;
    // Works on the entry's own copy of the body, so the request still being served keeps its
    // secrets.
    redact(entry.body, Json::json_pointer(), found);
    for (auto &[pointer, value] : found)
      stored.secrets.push_back(
          {Secret::Place::Body, QString::fromStdString(pointer), seal(m_key, value)});
  } else if (!request.body.isEmpty()) {
    entry.body = QString::fromUtf8(request.body).toStdString();
  }
  // The path counts double because a QString takes two bytes per character. An empty body, the
  // path "/v1/bills" and 20 bytes of headers make 256 + 0 + 18 + 20 = 294.
  stored.bytes = kEntryOverhead + request.body.size() + request.path.size() * 2;
  for (const auto &[name, value] : request.headers) stored.bytes += name.size() + value.size();
  // m_bytes must stay the sum of the bytes in the ring: trim() subtracts the same stored figure
  // when an entry leaves.
  m_bytes += stored.bytes;
  m_ring.push_back(std::move(stored));
  trim();
}

void RequestLog::trim() {
  // Drops from the oldest end. A request larger than maxBytes by itself empties the ring, itself
  // included.
  while (!m_ring.empty() &&
         (qsizetype(m_ring.size()) > m_limits.maxEntries || m_bytes > m_limits.maxBytes)) {
    m_bytes -= m_ring.front().bytes;
    m_ring.pop_front();
  }
}

RequestLog::Entry RequestLog::opened(const Stored &stored) const {
  Entry entry = stored.entry;
  for (const Secret &secret : stored.secrets) {
    const QByteArray value = open(m_key, secret.sealed);
    switch (secret.place) {
      case Secret::Place::Header:
        // Takes the first header of that name still showing the marker, so two "cookie" headers
        // get their own values back in order.
        for (auto &[name, held] : entry.headers)
          if (name == secret.where.toLatin1() && held == kRedacted) {
            held = value;
            break;
          }
        break;
      case Secret::Place::Query: {
        // Decoded the same way as in record(), or the keys might not compare equal.
        auto items = entry.query.queryItems(QUrl::PrettyDecoded);
        for (auto &[key, held] : items)
          if (key == secret.where && held == QLatin1String(kRedacted)) {
            held = QString::fromUtf8(value);
            break;
          }
        entry.query.setQueryItems(items);
        break;
      }
      case Secret::Place::Body:
        entry.body[Json::json_pointer(secret.where.toStdString())] = value.toStdString();
        break;
    }
  }
  return entry;
}

const std::vector<RequestLog::Entry> &RequestLog::entries() const {
  // A new request merely marks the view stale, so a caller can go on reading the old one until
  // entries() is called again.
  if (m_openedStale || !m_opened) {
    std::vector<Entry> view;
    view.reserve(m_ring.size());
    for (const Stored &stored : m_ring) view.push_back(opened(stored));
    m_opened = std::move(view);
    m_openedStale = false;
  }
  return *m_opened;
}

std::vector<RequestLog::Entry> RequestLog::matching(const QByteArray &method,
                                                    const QString &pathPattern) const {
  std::vector<Entry> found;
  // Tests the stored entries and opens just those that match. The result is the caller's own and
  // does not change with the log.
  for (const Stored &stored : m_ring) {
    if (methodMatches(method, stored.entry.method) &&
        pathMatches(pathPattern, apiPathOf(stored.entry.path)))
      found.push_back(opened(stored));
  }
  return found;
}

qsizetype RequestLog::count(const QByteArray &method, const QString &pathPattern) const {
  qsizetype found = 0;
  for (const Stored &stored : m_ring)
    found += methodMatches(method, stored.entry.method) &&
             pathMatches(pathPattern, apiPathOf(stored.entry.path));
  return found;
}

Json RequestLog::toJson() const {
  Json list = Json::array();
  // Uses the stored entry, not opened(), so the secrets stay hidden in this output.
  for (const Stored &stored : m_ring) list.push_back(stored.entry.toJson());
  return {{"requests", list}};
}
