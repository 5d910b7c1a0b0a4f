#include "request_log.h"

#include "path_pattern.h"

QByteArray RequestLog::Entry::header(const QByteArray &lowerName) const {
  for (const auto &[name, value] : headers) {
    if (name == lowerName) return value;
  }
  return {};
}

Json RequestLog::Entry::toJson() const {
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

void RequestLog::record(const HttpRequest &request) {
  Entry entry{request.method, request.path, request.query, request.headers, nullptr};
  if (auto parsed = request.json()) {
    entry.body = *parsed;
  } else if (!request.body.isEmpty()) {
    entry.body = QString::fromUtf8(request.body).toStdString();
  }
  m_entries.push_back(std::move(entry));
}

std::vector<RequestLog::Entry> RequestLog::matching(const QByteArray &method,
                                                    const QString &pathPattern) const {
  std::vector<Entry> found;
  for (const Entry &entry : m_entries) {
    if (methodMatches(method, entry.method) && pathMatches(pathPattern, apiPathOf(entry.path)))
      found.push_back(entry);
  }
  return found;
}

qsizetype RequestLog::count(const QByteArray &method, const QString &pathPattern) const {
  return qsizetype(matching(method, pathPattern).size());
}

Json RequestLog::toJson() const {
  Json list = Json::array();
  for (const Entry &entry : m_entries) list.push_back(entry.toJson());
  return {{"requests", list}};
}
