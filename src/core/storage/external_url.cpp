/*
 * Hands a URL to the desktop only after its scheme and host pass the check, so a file: URL is
 * refused here.
 */
#include "core/storage/external_url.h"

#include <QDesktopServices>
#include <QUrl>

bool isAllowedExternalUrl(const QUrl &url) {
  const QString scheme = url.scheme();
  return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")) &&
         !url.host().isEmpty();
}

bool openExternalUrl(const QUrl &url) {
  if (!isAllowedExternalUrl(url)) return false;
  return QDesktopServices::openUrl(url);
}
