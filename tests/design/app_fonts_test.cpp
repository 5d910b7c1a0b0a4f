#include "design/app_fonts.h"
#include "core/i18n/supported_languages.h"
#include "design/emoji_picker.h"
#include "models/json.h"

#include "printers.h"

#include <QChar>
#include <QFile>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QMutex>
#include <QResource>
#include <QThread>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

void collectTexts(const Json &node, QStringList &texts) {
  for (const auto &[key, value] : node.items()) {
    if (value.is_object())
      collectTexts(value, texts);
    else if (value.is_string())
      texts << QString::fromStdString(value.get<std::string>());
  }
}

QStringList textsOf(const QString &code) {
  QFile file(QStringLiteral(":/translations/%1.json").arg(code));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  QStringList texts;
  collectTexts(Json::parse(bytes.begin(), bytes.end()), texts);
  return texts;
}

// The faces a script's letters must come from: the chain's own, not whatever the system
// happens to fall back to. The chain is the process's first one, whichever Han family leads.
QStringList expectedFaces(const QString &text) {
  for (const uint c : text.toUcs4()) {
    switch (QChar::script(c)) {
      case QChar::Script_Arabic:
        return {kArabicFontFamily};
      case QChar::Script_Han:
      case QChar::Script_Hiragana:
      case QChar::Script_Katakana:
        return {kChineseFontFamily, kJapaneseFontFamily};
      default:
        break;
    }
  }
  return {};
}

// Every glyph of `text` drawn from a face of the chain, and none of them the missing-glyph box.
QStringList faultsOf(const QString &text, const QFont &font, const QString &language) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  while (layout.createLine().isValid()) {
  }
  layout.endLayout();
  QStringList faults;
  const QStringList chain = QStringList{kAppFontFamily} + appFontFallbacks(language);
  for (const QGlyphRun &run : layout.glyphRuns()) {
    const QString family = run.rawFont().familyName();
    if (!chain.contains(family)) faults << QStringLiteral("drawn in %1").arg(family);
    if (run.glyphIndexes().contains(0)) faults << QStringLiteral("missing glyph in %1").arg(family);
  }
  const QStringList faces = expectedFaces(text);
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (!faces.isEmpty() && std::none_of(runs.begin(), runs.end(), [&](const QGlyphRun &run) {
        return faces.contains(run.rawFont().familyName());
      }))
    faults << QStringLiteral("no %1").arg(faces.join(u'/'));
  return faults;
}

// The bundled faces are the ones registered, whatever the system has installed, and they are
// stored uncompressed, so registering them copies nothing at start. Registered as the client
// does, on workers, they draw on the UI thread.
TEST(AppFonts, TheBundledFacesAreRegisteredFromTheExecutable) {
  prepareAppFonts();
  startRegisteringAppFonts();
  ASSERT_TRUE(registerAppFonts());
  QStringList registered;
  for (int id = 0; id < 64; ++id) registered << QFontDatabase::applicationFontFamilies(id);
  EXPECT_TRUE(registered.contains(kAppFontFamily)) << registered.join(u',').toStdString();
  EXPECT_TRUE(registered.contains(kArabicFontFamily)) << registered.join(u',').toStdString();
  for (const char *face : {":/fonts/Inter-Regular.otf", ":/fonts/NotoSansArabicUI-Bold.ttf"}) {
    const QResource file(QString::fromLatin1(face));
    ASSERT_TRUE(file.isValid()) << face;
    EXPECT_EQ(file.compressionAlgorithm(), QResource::NoCompression) << face;
  }
  // Drawn from the registered data: a glyph of each weight the kit uses has its outline.
  for (const int weight : {400, 500, 600, 700}) {
    QFont font(kAppFontFamily);
    font.setPixelSize(16);
    font.setWeight(QFont::Weight(weight));
    QTextLayout layout(QStringLiteral("Zelpo"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    ASSERT_FALSE(runs.isEmpty()) << weight;
    EXPECT_EQ(runs.first().rawFont().familyName(), kAppFontFamily) << weight;
    EXPECT_FALSE(runs.first().rawFont().pathForGlyph(runs.first().glyphIndexes().first()).isEmpty())
        << weight;
  }
}

// Qt lists every installed face once, after the last one registered. Started as the client
// starts it, that listing runs on the registering worker beside the start: once it is done, the
// UI thread's first text adds no face to the database.
TEST(AppFontsStart, TheInstalledFacesAreListedOffTheUiThread) {
  static QMutex guard;
  static int added = 0;
  static QStringList addedOnUi;
  static const Qt::HANDLE ui = QThread::currentThreadId();
  QLoggingCategory::setFilterRules(QStringLiteral("qt.text.font.db.debug=true"));
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext &context, const QString &message) {
        if (qstrcmp(context.category, "qt.text.font.db") != 0 ||
            !message.startsWith(QLatin1String("Adding font")))
          return;
        const QMutexLocker locked(&guard);
        ++added;
        if (QThread::currentThreadId() == ui) addedOnUi << message;
      });
  prepareAppFonts();
  startRegisteringAppFonts();
  ASSERT_TRUE(registerAppFonts());
  waitForFontListing();
  // The first text, as the sign-in page lays it out.
  QFont font(kAppFontFamily);
  font.setPixelSize(16);
  QTextLayout layout(QStringLiteral("Zelpo"), font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  ASSERT_FALSE(layout.glyphRuns().isEmpty());
  QFontDatabase::families();
  qInstallMessageHandler(previous);
  QLoggingCategory::setFilterRules(QString());
  const QMutexLocker locked(&guard);
  EXPECT_GT(added, 0);
  EXPECT_TRUE(addedOnUi.isEmpty()) << addedOnUi.size() << " on the UI thread, the first "
                                   << addedOnUi.value(0).toStdString();
}

// The language picker's names and every text of every language, as the kit draws them.
TEST(AppFonts, EveryLanguageDrawsWithTheChainsGlyphs) {
  ASSERT_TRUE(registerAppFonts());
  for (const int weight : {400, 600}) {
    QFont font(kAppFontFamily);
    font.setPixelSize(15);
    font.setWeight(QFont::Weight(weight));
    for (const SupportedLanguage &language : supportedLanguages()) {
      const QStringList texts = QStringList{language.name} + textsOf(language.code);
      ASSERT_GT(texts.size(), 1) << language.code.toStdString();
      int faulty = 0;
      for (const QString &text : texts) {
        const QStringList faults = faultsOf(text, font, language.code);
        if (faults.isEmpty()) continue;
        if (++faulty <= 5)
          ADD_FAILURE() << language.code.toStdString() << " " << weight << " \""
                        << text.toStdString() << "\": " << faults.join(u", ").toStdString();
      }
      EXPECT_EQ(faulty, 0) << language.code.toStdString();
    }
  }
}

// Every emoji the menu offers is the colour picture, as tall as the text beside it, never a
// plain text glyph of Inter or a fallback face; the emoji font keeps that for a symbol typed
// without emoji presentation.
TEST(AppFonts, EmojiAreColourPicturesAtTheTextsSize) {
  ASSERT_TRUE(registerAppFonts());
  QFont text(kAppFontFamily);
  text.setPixelSize(16);
  const QStringList emoji = foodEmoji() + QStringList{QStringLiteral("\u2764")};
  for (const QString &symbol : emoji) {
    const QFont font = symbol == emoji.constLast() ? emojiFont(text) : text;
    QTextLayout layout(symbol, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    ASSERT_EQ(runs.size(), 1) << symbol.toStdString();
    EXPECT_EQ(runs[0].rawFont().familyName(), kEmojiFontFamily) << symbol.toStdString();
    EXPECT_GE(runs[0].boundingRect().height(), 15) << symbol.toStdString();
  }
}

}  // namespace
