/*
 * Reads an appcast in one pass, filling one item at a time and keeping the one with the highest
 * version.
 */
#include "core/config/appcast.h"

#include <QVersionNumber>
#include <QXmlStreamReader>

namespace {
const QString kSparkle = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

// Compares the namespace and not the prefix, which a feed may choose freely.
bool isSparkle(const QXmlStreamReader &reader, QLatin1StringView name) {
  return reader.name() == name && reader.namespaceUri() == kSparkle;
}
}  // namespace

std::optional<AppcastItem> newestAppcastItem(const QByteArray &xml) {
  QXmlStreamReader reader(xml);
  std::optional<AppcastItem> newest;
  std::optional<AppcastItem> item;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      if (reader.name() == QLatin1String("item")) {
        item.emplace();
      } else if (item && isSparkle(reader, QLatin1String("version"))) {
        item->version = reader.readElementText().trimmed();
      } else if (item && isSparkle(reader, QLatin1String("releaseNotesLink"))) {
        item->releaseNotesUrl = QUrl(reader.readElementText().trimmed());
      } else if (item && reader.name() == QLatin1String("enclosure")) {
        const auto attributes = reader.attributes();
        item->downloadUrl = QUrl(attributes.value(QLatin1String("url")).toString().trimmed());
        // The enclosure's version only fills a gap; a version element read earlier wins.
        if (item->version.isEmpty())
          item->version = attributes.value(kSparkle, QLatin1String("version")).toString().trimmed();
      }
    } else if (reader.isEndElement() && reader.name() == QLatin1String("item") && item) {
      // Compares by number, so 1.10 beats 1.9; on a tie the earlier item stays.
      if (!newest ||
          QVersionNumber::fromString(item->version) > QVersionNumber::fromString(newest->version))
        newest = std::move(item);
      item.reset();
    }
  }
  // A feed that breaks off or is malformed yields none, even if complete items came before the
  // error.
  if (reader.hasError()) return std::nullopt;
  return newest;
}
