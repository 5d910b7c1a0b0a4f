#pragma once

#include "models/json.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

struct UpdateInfo {
  bool required = false;
  bool recommended = false;
  QString latest;
  QString storeUrl;
  QString message;
  QString downloadUrl;
  QString notes;
  friend bool operator==(const UpdateInfo &, const UpdateInfo &) = default;
};

struct MaintenanceInfo {
  bool active = false;
  QString message;
  friend bool operator==(const MaintenanceInfo &, const MaintenanceInfo &) = default;
};

enum class AnnouncementLevel { info, warning, critical };

struct Announcement {
  QString id;
  AnnouncementLevel level = AnnouncementLevel::info;
  QString title;
  QString body;
  bool dismissible = true;
  friend bool operator==(const Announcement &, const Announcement &) = default;
};

// The configuration the server steers the client with. Only version, flags, settings and
// the overrides version are cached; the rest waits for the first fetch after a start.
struct RemoteConfig {
  qint64 version = 0;
  UpdateInfo update;
  MaintenanceInfo maintenance;
  QMap<QString, bool> flags;
  QMap<QString, Json> settings;
  QList<Announcement> announcements;
  qint64 translationsVersion = 0;
  std::optional<QColor> accentColor;
  QString currency = QStringLiteral("TRY");

  // Throws (std::exception) on an answer of an unexpected shape.
  static RemoteConfig fromJson(const Json &json);
  Json toCachedJson() const;
  friend bool operator==(const RemoteConfig &, const RemoteConfig &) = default;
};

// Exactly "#" and six hexadecimal digits, in either case.
std::optional<QColor> accentColorFrom(const QString &text);
