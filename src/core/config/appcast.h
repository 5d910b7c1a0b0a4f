#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// One release of an update feed (an appcast).
struct AppcastItem {
  QString version;
  QUrl downloadUrl;
  QUrl releaseNotesUrl;
};

// The newest release of an appcast; none when the feed holds no readable item.
std::optional<AppcastItem> newestAppcastItem(const QByteArray &xml);
