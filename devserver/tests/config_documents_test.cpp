/*
 * Checks the documents a client fetches from the server: the app config, the translations per
 * language and the XML update feed. Each test stores a document, through server.documents() or a
 * PUT to a /__test route, and reads it back over HTTP with the fixture's client. What is served
 * before anything has been stored is checked as well.
 */
#include "dev_server_fixture.h"

#include <QXmlStreamReader>

namespace {

class ConfigDocumentsTest : public DevServerFixture {};

TEST_F(ConfigDocumentsTest, ConfigIsReadableBeforeSignInAndReplaceable) {
  const WireAnswer fallback = api.get("/app/config?platform=windows&version=0.1.0&locale=en");
  ASSERT_EQ(fallback.status, 200);
  // Only the presence of the keys is checked, so default values may change freely.
  for (const char *key : {"version", "update", "maintenance", "flags", "settings", "announcements",
                          "branding", "translations_version"})
    EXPECT_TRUE(fallback.body.contains(key)) << key;

  const Json custom = {{"version", 7},
                       {"maintenance", {{"active", true}, {"message", "Back soon"}}}};
  server.documents().setConfig(custom);
  // Comparing the whole body shows that a stored config replaces the default one; a merge would
  // leave keys such as "flags" behind.
  EXPECT_EQ(api.get("/app/config").body, custom);

  // The control routes lie outside the API prefix that api is based on, hence a second client on
  // the bare base URL.
  WireClient control(server.baseUrl());
  EXPECT_EQ(control.send("PUT", "/__test/config", Json{{"version", 8}}).status, 200);
  EXPECT_EQ(api.get("/app/config").body, Json({{"version", 8}}));
}

TEST_F(ConfigDocumentsTest, TranslationsAnswerItemsPerLanguage) {
  // A language with nothing stored answers an empty object, not an error.
  EXPECT_EQ(api.get("/app/translations/en").body, Json({{"items", Json::object()}}));
  server.documents().setTranslations(QStringLiteral("tr"), {{"login.title", "Giriş"}});
  EXPECT_EQ(api.get("/app/translations/tr").body["items"]["login.title"], "Giriş");

  WireClient control(server.baseUrl());
  control.send("PUT", "/__test/translations/de", Json{{"items", {{"a", "b"}}}});
  EXPECT_EQ(api.get("/app/translations/de").body["items"], Json({{"a", "b"}}));
  EXPECT_EQ(api.get("/app/translations/en").body["items"], Json::object());
}

TEST_F(ConfigDocumentsTest, AppcastFeedHasOneItemWithVersionNotesAndEnclosure) {
  ConfigDocuments::AppcastItem item;
  item.version = QStringLiteral("2.3.4");
  item.notesUrl = QStringLiteral("https://zelpo.example/notes/2.3.4");
  item.downloadUrl = QStringLiteral("https://zelpo.example/zelpo-2.3.4.exe");
  server.documents().setAppcast(item);

  const WireAnswer feed = api.get("/public/appcast/windows.xml");
  ASSERT_EQ(feed.status, 200);
  EXPECT_TRUE(feed.contentType.startsWith("application/rss+xml"));
  QXmlStreamReader reader(feed.raw);
  int items = 0;
  QString enclosure, version, notes;
  // readNext() gives Invalid on malformed XML and atEnd() turns true after the last token, so the
  // loop ends either way; hasError() below tells the two apart.
  while (reader.readNext() != QXmlStreamReader::Invalid && !reader.atEnd()) {
    if (!reader.isStartElement()) continue;
    if (reader.name() == u"item") ++items;
    if (reader.name() == u"enclosure")
      enclosure = reader.attributes().value(QStringLiteral("url")).toString();
    // readElementText() moves the reader on to the closing tag, so anything needed from the start
    // tag, such as the enclosure's attributes, has to be read before it.
    if (reader.qualifiedName() == u"sparkle:version") version = reader.readElementText();
    if (reader.qualifiedName() == u"sparkle:releaseNotesLink") notes = reader.readElementText();
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  EXPECT_EQ(items, 1);
  EXPECT_EQ(enclosure, item.downloadUrl);
  EXPECT_EQ(version, item.version);
  EXPECT_EQ(notes, item.notesUrl);

  EXPECT_EQ(api.get("/public/appcast/linux.xml").status, 404);
}

}  // namespace
