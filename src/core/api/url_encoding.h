#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

// Query parameters in the order they are sent.
using QueryParams = QList<std::pair<QString, QString>>;

// An id made safe to stand as one path segment: "/", "?", "#", "%" and spaces cannot change
// the address it is put into.
QString pathSegment(const QString &id);

// "a=1&b=x%2By": every key and value percent-encoded in full ("+" too, which QUrlQuery
// would leave raw and servers read as a space).
QByteArray encodeQuery(const QueryParams &query);

// The base address followed by an already encoded path and the encoded query.
QUrl joinUrl(const QUrl &base, const QString &path, const QueryParams &query = {});
