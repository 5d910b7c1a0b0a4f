/*
 * Converts the server's configuration answer into a RemoteConfig and writes the cached part back
 * to JSON. Absent or null parts keep their defaults, while a part of the wrong type mostly throws,
 * so the caller gets either a whole configuration or none. Flags, yes-no values and settings
 * entries are more lenient.
 */
#include "core/config/remote_config.h"

#include <cmath>
#include <stdexcept>

namespace {
// Treats an explicit null like an absent key. The pointer refers into the given object and is
// valid only as long as that is.
const Json *member(const Json &object, const char *key) {
  const auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

QString textOf(const Json &object, const char *key) {
  const Json *value = member(object, key);
  if (!value) return {};
  if (!value->is_string()) throw std::invalid_argument(std::string(key) + " is not a text");
  return QString::fromStdString(value->get<std::string>());
}

// Only a literal true counts; the text "true" or the number 1 reads as false and does not throw.
bool isTrue(const Json &object, const char *key) {
  const Json *value = member(object, key);
  return value && value->is_boolean() && value->get<bool>();
}

// Drops the fraction towards zero: 12.9 gives 12.
qint64 wholeOf(const Json &object, const char *key) {
  const Json *value = member(object, key);
  if (!value) return 0;
  if (!value->is_number()) throw std::invalid_argument(std::string(key) + " is not a number");
  return qint64(std::trunc(value->get<double>()));
}

const Json *objectOf(const Json &object, const char *key) {
  const Json *value = member(object, key);
  if (value && !value->is_object())
    throw std::invalid_argument(std::string(key) + " is not an object");
  return value;
}

AnnouncementLevel levelFrom(const QString &name) {
  if (name == QLatin1String("warning")) return AnnouncementLevel::warning;
  if (name == QLatin1String("critical")) return AnnouncementLevel::critical;
  return AnnouncementLevel::info;
}
}  // namespace

std::optional<QColor> accentColorFrom(const QString &text) {
  if (text.size() != 7 || !text.startsWith(QLatin1Char('#'))) return std::nullopt;
  bool ok = false;
  // toUInt alone would also accept a sign, as in "#+12345"; the loop below rejects that. "#1E88E5"
  // gives 0x1E88E5, made opaque by the 0xFF in front.
  const uint rgb = text.mid(1).toUInt(&ok, 16);
  for (const QChar c : text.mid(1))
    if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c)) return std::nullopt;
  if (!ok) return std::nullopt;
  return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

RemoteConfig RemoteConfig::fromJson(const Json &json) {
  if (!json.is_object()) throw std::invalid_argument("the configuration is not an object");
  RemoteConfig config;
  config.version = wholeOf(json, "version");
  if (const Json *update = objectOf(json, "update")) {
    // Filled by position, so the order must follow the members of UpdateInfo; two swapped texts
    // would still compile.
    config.update = {isTrue(*update, "required"), isTrue(*update, "recommended"),
                     textOf(*update, "latest"),   textOf(*update, "store_url"),
                     textOf(*update, "message"),  textOf(*update, "download_url"),
                     textOf(*update, "notes")};
  }
  if (const Json *maintenance = objectOf(json, "maintenance"))
    config.maintenance = {isTrue(*maintenance, "active"), textOf(*maintenance, "message")};
  // A flag that is not a boolean is stored as false, not skipped: featureFlag() takes a missing
  // key as on.
  if (const Json *flags = objectOf(json, "flags"))
    for (const auto &[key, value] : flags->items())
      config.flags.insert(QString::fromStdString(key), value.is_boolean() && value.get<bool>());
  if (const Json *settings = objectOf(json, "settings"))
    for (const auto &[key, value] : settings->items())
      if (value.is_object()) config.settings.insert(QString::fromStdString(key), value);
  if (const Json *announcements = member(json, "announcements")) {
    if (!announcements->is_array()) throw std::invalid_argument("announcements are not a list");
    for (const Json &item : *announcements) {
      if (!item.is_object()) throw std::invalid_argument("an announcement is not an object");
      // Only a literal false makes an announcement fixed; absent, null or any other type leaves it
      // dismissible.
      const Json *dismissible = member(item, "dismissible");
      config.announcements.append(
          {textOf(item, "id"), levelFrom(textOf(item, "level")), textOf(item, "title"),
           textOf(item, "body"),
           !(dismissible && dismissible->is_boolean() && !dismissible->get<bool>())});
    }
  }
  config.translationsVersion = wholeOf(json, "translations_version");
  if (const Json *branding = objectOf(json, "branding")) {
    config.accentColor = accentColorFrom(textOf(*branding, "accent_color"));
    // An empty or absent currency keeps the default of the struct.
    if (const QString currency = textOf(*branding, "currency"); !currency.isEmpty())
      config.currency = currency;
  }
  return config;
}

// Uses the same keys as fromJson, which reads this back at the next start and leaves all other
// parts at their defaults.
Json RemoteConfig::toCachedJson() const {
  Json flagsJson = Json::object();
  for (auto it = flags.cbegin(); it != flags.cend(); ++it)
    flagsJson[it.key().toStdString()] = it.value();
  Json settingsJson = Json::object();
  for (auto it = settings.cbegin(); it != settings.cend(); ++it)
    settingsJson[it.key().toStdString()] = it.value();
  return Json{{"version", version},
              {"flags", flagsJson},
              {"settings", settingsJson},
              {"translations_version", translationsVersion}};
}
