/*
 * Builds the REST base address from the compiled-in endpoint and decides which endpoints may be
 * used at all. The decision rests on the scheme and, for unencrypted schemes, on whether the host
 * is a loopback address.
 */
#include "core/api/api_base_url.h"

#include <QList>
#include <QStringView>

// Trailing slashes are cut first, so an endpoint ending in "/" or "//" still yields a single slash
// before "v1".
QUrl apiBaseUrl() {
  QString endpoint = QStringLiteral(ZELPO_API_ENDPOINT);
  while (endpoint.endsWith(QLatin1Char('/'))) endpoint.chop(1);
  return QUrl(endpoint + QStringLiteral("/v1"));
}

namespace {
// An IPv4 address in QUrl's canonical form (four decimal parts) whose first part is 127.
bool isLoopbackIpv4(QStringView address) {
  const QList<QStringView> parts = address.split(u'.');
  if (parts.size() != 4) return false;
  for (QStringView part : parts) {
    bool number = false;
    // toUInt() gives 0 for text that is no number, which passes the range check, so `number` is
    // tested after the call has set it.
    if (part.isEmpty() || part.size() > 3 || part.toUInt(&number) > 255 || !number) return false;
  }
  return parts.first() == u"127";
}
}  // namespace

bool isLoopbackHost(const QString &host) {
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
  // QUrl writes an address in one canonical form ("127.1" as 127.0.0.1, "::ffff:7f00:1" as
  // ::ffff:127.0.0.1, "0:0:0:0:0:0:0:1" as ::1); a name stays as it is.
  QUrl canonical;
  canonical.setHost(host);
  const QString address = canonical.host();
  if (address == QLatin1String("::1")) return true;
  // An IPv4 address mapped into IPv6 is judged by its IPv4 part: after the seven characters of
  // "::ffff:" comes, for example, 127.0.0.1.
  if (address.startsWith(QLatin1String("::ffff:"), Qt::CaseInsensitive))
    return isLoopbackIpv4(QStringView(address).mid(7));
  return isLoopbackIpv4(address);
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
