#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The build's API endpoint followed by "/v1": the base of every REST call, of the realtime
// address and of the update feed.
QUrl apiBaseUrl();

// Whether `host` is this machine: 127.0.0.0/8, ::1 or "localhost".
bool isLoopbackHost(const QString &host);

// Why the client must not use `endpoint` (http or ws), or none. Traffic leaves this machine
// only encrypted: https and wss go anywhere, plain http and ws only to a loopback host.
std::optional<QString> endpointRefusal(const QUrl &endpoint);
