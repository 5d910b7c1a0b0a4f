/*
 * Extends the base configuration's roots instead of replacing them; data without a PEM certificate
 * adds nothing.
 */
#include "network/trusted_roots.h"

#include <QSslCertificate>

QSslConfiguration withExtraRoots(QSslConfiguration base, const QList<QByteArray> &extraRootsPem) {
  QList<QSslCertificate> roots = base.caCertificates();
  for (const QByteArray &pem : extraRootsPem) roots += QSslCertificate::fromData(pem);
  base.setCaCertificates(roots);
  return base;
}
