/*
 * Derives a branch's guest menu address from the API's own address: the tenant's slug becomes a
 * subdomain, the branch's slug the path and the QR token an optional query. The host decides
 * whether the address loses its "api." prefix, is replaced by the local menu server, or stays as
 * it is.
 */
#include "features/tables_admin/guest_menu_link.h"

#include <QRegularExpression>
#include <QUrl>

namespace {
bool isPlainSlug(const QString &slug) {
  static const QRegularExpression plain(
      QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9-]+")));
  return plain.match(slug).hasMatch();
}

bool isLocalHost(const QString &host) {
  static const QRegularExpression dotted(
      QRegularExpression::anchoredPattern(QStringLiteral("[0-9.]+")));
  // Digits and dots are enough, so an IPv4 address counts as local.
  return host == u"localhost" || host == u"10.0.2.2" || dotted.match(host).hasMatch();
}

int defaultPortOf(const QString &scheme) {
  if (scheme == u"https") return 443;
  if (scheme == u"http") return 80;
  return -1;
}
}  // namespace

std::optional<QString> guestMenuLink(const QString &apiBase, const QString &branchSlug,
                                     const QString &qrToken, const QString &tenantSlug) {
  if (!isPlainSlug(branchSlug) || !isPlainSlug(tenantSlug)) return std::nullopt;
  const QUrl base(apiBase);
  QString host = base.host();
  QString scheme = base.scheme().isEmpty() ? QStringLiteral("https") : base.scheme();
  int port = base.port();
  if (host.isEmpty()) return std::nullopt;
  if (host.startsWith(u"api.")) {
    host = host.mid(4);
  } else if (isLocalHost(host)) {
    scheme = QStringLiteral("http");
    host = QString::fromUtf16(kLocalGuestHost);
    port = kLocalGuestPort;
  }
  QString link = scheme + QStringLiteral("://") + tenantSlug + QLatin1Char('.') + host;
  // QUrl gives -1 when no port is named. Port 443 is left out under https, while 8880 under http
  // is written.
  if (port >= 0 && port != defaultPortOf(scheme)) link += QLatin1Char(':') + QString::number(port);
  link += QLatin1Char('/') + branchSlug;
  if (!qrToken.isEmpty())
    link += QStringLiteral("?table=") + QString::fromLatin1(QUrl::toPercentEncoding(qrToken));
  return link;
}
