#include "design/app_fonts.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QResource>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <future>

QStringList appFontFallbacks(const QString &language) {
  const bool japanese = language == QLatin1String("ja");
  return {kArabicFontFamily, japanese ? kJapaneseFontFamily : kChineseFontFamily,
          japanese ? kChineseFontFamily : kJapaneseFontFamily, kEmojiFontFamily};
}

namespace {
struct FontWork {
  std::future<void> reading;       // the system's font configuration
  std::future<bool> registering;  // the bundled faces; whether Inter is among them
  std::future<void> listing;      // the font database, listed once the bundled faces are in
};
FontWork &fontWork() {
  static FontWork work;
  return work;
}

bool registerBundledFaces() {
  if (std::future<void> &reading = fontWork().reading; reading.valid()) reading.wait();
  bool bundled = false;
  QDirIterator it(QStringLiteral(":/fonts"), QDir::Files);
  while (it.hasNext()) {
    const QResource file(it.next());
    // The faces are stored uncompressed in the executable: registered where they lie, they are
    // read from its mapped pages instead of being copied onto the heap at start.
    const QByteArray data =
        file.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char *>(file.data()),
                                      static_cast<qsizetype>(file.size()))
            : file.uncompressedData();
    const int id = QFontDatabase::addApplicationFontFromData(data);
    if (id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(kAppFontFamily))
      bundled = true;
  }
  return bundled;
}
}  // namespace

void prepareAppFonts() {
  // Fontconfig sets itself up once per process and is safe to call from any thread; Qt's font
  // database later finds it ready.
  if (FontWork &work = fontWork(); !work.reading.valid())
    work.reading = std::async(std::launch::async, [] { FcInit(); });
}

void startRegisteringAppFonts() {
  // The font database's functions are thread-safe; nothing draws text before
  // `registerAppFonts` has waited for the faces.
  FontWork &work = fontWork();
  if (work.registering.valid()) return;
  std::promise<bool> registered;
  work.registering = registered.get_future();
  // Qt lists every installed face with the first text it lays out, after the last face
  // registered; listing them here, once ours are in, takes that off the first layout. Text laid
  // out before the worker gets to it lists them itself, under the database's own lock.
  work.listing = std::async(std::launch::async, [registered = std::move(registered)]() mutable {
    registered.set_value(registerBundledFaces());
    QFontDatabase::families();
  });
  // The worker must be done with the font database before the application takes it down.
  qAddPostRoutine(waitForFontListing);
}

void waitForFontListing() {
  if (std::future<void> &listing = fontWork().listing; listing.valid()) listing.wait();
}

bool registerAppFonts(const QString &language) {
  static bool registered = false;
  static bool bundled = false;
  if (!registered) {
    registered = true;
    std::future<bool> &registering = fontWork().registering;
    bundled = registering.valid() ? registering.get() : registerBundledFaces();
    QFont::insertSubstitutions(kAppFontFamily, appFontFallbacks(language));
  }
  // Listing every family costs a walk of the whole database: only asked when the bundled
  // faces did not register.
  return bundled || QFontDatabase::families().contains(kAppFontFamily);
}

QFont emojiFont(const QFont &beside) {
  QFont font = beside;
  QStringList families = beside.families();
  families.removeAll(kEmojiFontFamily);
  families.prepend(kEmojiFontFamily);
  font.setFamilies(families);
  return font;
}

QFont tabularFiguresFont(const QFont &beside) {
  QFont font = beside;
  QStringList families = beside.families();
  if (families.isEmpty()) families << beside.family();
  families.removeAll(kChineseFontFamily);
  families.prepend(kChineseFontFamily);
  font.setFamilies(families);
  return font;
}

QFont fontForText(const QFont &font, const QString &text) {
  if (font.letterSpacing() == 0) return font;
  const bool joins = std::any_of(text.begin(), text.end(), [](QChar c) {
    switch (c.script()) {
      case QChar::Script_Arabic:
      case QChar::Script_Syriac:
      case QChar::Script_Mongolian:
      case QChar::Script_Nko:
      case QChar::Script_Mandaic:
        return true;
      default:
        return false;
    }
  });
  if (!joins) return font;
  QFont plain = font;
  plain.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  return plain;
}
