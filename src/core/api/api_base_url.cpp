#include "core/api/api_base_url.h"

#include <QHostAddress>

QUrl apiBaseUrl() {
  QString endpoint = QStringLiteral(ZELPO_API_ENDPOINT);
  while (endpoint.endsWith(QLatin1Char('/'))) endpoint.chop(1);
  return QUrl(endpoint + QStringLiteral("/v1"));
}

bool isLoopbackHost(const QString &host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  const QHostAddress address(host);
  return !address.isNull() && address.isLoopback();
}

std::optional<QString> endpointRefusal(const QUrl &endpoint) {
  const QString scheme = endpoint.scheme();
  if (!endpoint.isValid() || endpoint.host().isEmpty())
    return QStringLiteral("%1 is no address").arg(endpoint.toString());
  if (scheme == QLatin1String("https") || scheme == QLatin1String("wss")) return std::nullopt;
  if (scheme != QLatin1String("http") && scheme != QLatin1String("ws"))
    return QStringLiteral("%1: only https and wss are used").arg(endpoint.toString());
  if (isLoopbackHost(endpoint.host())) return std::nullopt;
  return QStringLiteral(
             "%1 is plain %2 to another machine; use an https address (plain http "
             "only reaches this machine: 127.0.0.1, [::1], localhost)")
      .arg(endpoint.toString(), scheme);
}
