#pragma once

#include "http_exchange.h"

#include <optional>
#include <variant>

// An answer that refuses a request before it is handed on.
struct HttpRefusal {
  int status;
  QString code;
  QString message;
};

// The request line and headers of one request, with what they say about its framing.
struct HttpHead {
  HttpRequest request;
  bool http10 = false;
  bool keepAlive = true;
  bool upgrade = false;
  bool expectContinue = false;
  bool chunked = false;
  std::optional<qint64> length;
};

// The comma-separated tokens of every header of the name, lower-cased.
QList<QByteArray> headerTokens(const HttpRequest &request, const QByteArray &name);

// Reads the request line and headers, each line ending in CR LF, up to and without the empty
// line; anything malformed or ambiguous is refused.
std::variant<HttpHead, HttpRefusal> parseHttpHead(const QByteArray &text);
