#include "core/api/api_base_url.h"

QUrl apiBaseUrl() {
  QString endpoint = QStringLiteral(ZELPO_API_ENDPOINT);
  while (endpoint.endsWith(QLatin1Char('/'))) endpoint.chop(1);
  return QUrl(endpoint + QStringLiteral("/v1"));
}
