/*
 * Parses a link strictly and checks its scheme before passing it to the desktop's URL handler.
 */
#include "features/security/otpauth_link.h"

#include <QDesktopServices>
#include <QUrl>

bool openOtpauthLink(const QString &link) {
  const QUrl url(link, QUrl::StrictMode);
  if (!url.isValid() || url.scheme().compare(QLatin1String("otpauth"), Qt::CaseInsensitive) != 0)
    return false;
  return QDesktopServices::openUrl(url);
}
