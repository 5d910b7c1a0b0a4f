/*
 * Holds a JSON configuration, text overrides per language and an XML update feed in memory and
 * serves them on public GET routes. Construction and reset() fill them with the same defaults, and
 * the setters replace them. The route handlers read the members when a request comes in, so a
 * replaced document shows in the next answer. The handlers capture this object, which must
 * therefore outlive the route table.
 */
#include "config_documents.h"

#include <QXmlStreamWriter>

ConfigDocuments::ConfigDocuments() {
  reset();
}

void ConfigDocuments::reset() {
  m_config = defaultConfig();
  m_translations.clear();
  m_appcast = appcastFor(AppcastItem{});
}

Json ConfigDocuments::defaultConfig() {
  // The JSON library turns a braced list into an object when each of its items is a pair starting
  // with a string, and into an array otherwise. The empty list is therefore spelt Json::array().
  // The dots in the flag names are part of flat keys, so "kitchen.tab" is one key, whereas
  // "settings" really nests.
  return {
      {"version", 1},
      {"update",
       {{"required", false},
        {"recommended", false},
        {"latest", "0.1.0"},
        {"store_url", ""},
        {"message", ""},
        {"download_url", ""},
        {"notes", ""}}},
      {"maintenance", {{"active", false}, {"message", ""}}},
      {"flags",
       {{"floor.open_bill", true},
        {"kitchen.tab", true},
        {"menu.management", true},
        {"order.leave_confirm", true},
        {"reports.export", true},
        {"reports.tab", true},
        {"reviews", true},
        {"payments.split", true}}},
      {"settings",
       {{"display", {{"glass_quality", "high"}}}, {"floor", {{"attention_minutes", 20}}}}},
      {"announcements", Json::array()},
      {"branding", {{"accent_color", "#2E7D6B"}, {"currency", "TRY"}}},
      {"translations_version", 1},
  };
}

void ConfigDocuments::setTranslations(const QString &code, Json items) {
  // Replaces what the language had; nothing is merged. Pass the bare items, since the route adds
  // the "items" wrapper.
  m_translations.insert(code, std::move(items));
}

void ConfigDocuments::setAppcast(const AppcastItem &item) {
  m_appcast = appcastFor(item);
}

QByteArray ConfigDocuments::appcastFor(const AppcastItem &item) {
  QByteArray xml;
  QXmlStreamWriter writer(&xml);
  writer.setAutoFormatting(true);
  writer.writeStartDocument();
  writer.writeStartElement(QStringLiteral("rss"));
  writer.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
  // Must follow the start of "rss" and precede the next element, so that the declaration lands on
  // the root and covers the "sparkle:" names below, which are written as plain text with the
  // prefix in them.
  writer.writeNamespace(QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle"),
                        QStringLiteral("sparkle"));
  writer.writeStartElement(QStringLiteral("channel"));
  writer.writeTextElement(QStringLiteral("title"), QStringLiteral("Zelpo for Windows"));
  writer.writeStartElement(QStringLiteral("item"));
  writer.writeTextElement(QStringLiteral("title"), QStringLiteral("Version ") + item.version);
  writer.writeTextElement(QStringLiteral("sparkle:version"), item.version);
  writer.writeTextElement(QStringLiteral("sparkle:releaseNotesLink"), item.notesUrl);
  // The attributes that follow belong to this element until something else is written. It needs no
  // end call, so the three below close item, channel and rss.
  writer.writeEmptyElement(QStringLiteral("enclosure"));
  writer.writeAttribute(QStringLiteral("url"), item.downloadUrl);
  writer.writeAttribute(QStringLiteral("sparkle:version"), item.version);
  writer.writeAttribute(QStringLiteral("sparkle:os"), QStringLiteral("windows"));
  writer.writeAttribute(QStringLiteral("length"), QString::number(item.length));
  writer.writeAttribute(QStringLiteral("type"), QStringLiteral("application/octet-stream"));
  writer.writeEndElement();  // item
  writer.writeEndElement();  // channel
  writer.writeEndElement();  // rss
  writer.writeEndDocument();
  return xml;
}

void ConfigDocuments::addRoutes(RouteTable &routes) {
  using Access = RouteTable::Access;
  // Read before sign-in as well, so no token is asked for.
  routes.add("GET", QStringLiteral("/app/config"), Access::Public,
             [this](const RouteContext &) { return HttpReply::json(m_config); });
  routes.add("GET", QStringLiteral("/app/translations/{code}"), Access::Public,
             [this](const RouteContext &c) {
               const Json items = m_translations.value(
                   c.request.params.value(QStringLiteral("code")), Json::object());
               return HttpReply::json({{"items", items}});
             });
  routes.add("GET", QStringLiteral("/public/appcast/{file}"), Access::Public,
             [this](const RouteContext &c) {
               // The path takes any file name, but only this one has a feed.
               if (c.request.params.value(QStringLiteral("file")) != u"windows.xml")
                 return HttpReply::error(404, QStringLiteral("not_found"));
               // Sent byte for byte without parsing, so a malformed feed set by a test reaches the
               // client unchanged.
               return HttpReply::raw(200, "application/rss+xml; charset=utf-8", m_appcast);
             });
}
