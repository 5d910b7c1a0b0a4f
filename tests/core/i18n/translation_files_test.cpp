/*
 * Holds the bundled translation files to one another and to the source code. Each file is read
 * from the resources and flattened to dotted keys. The languages are then compared with the
 * fallback language for keys and placeholders, with their own plural rules for count texts, and
 * the keys found in the sources are looked up in the fallback texts. The source scan needs
 * ZELPO_SOURCE_DIR, while the other tests need just the resources.
 */
#include "core/i18n/message_text.h"
#include "core/i18n/supported_languages.h"
#include "models/json.h"

#include "printers.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Keys put together at run time from the error codes the client makes itself.
const QStringList composedKeys = {"errors.missing_fields", "errors.password_policy",
                                  "errors.session_expired"};

// Walks the nested objects and joins the names with dots, so a title inside bill is stored as
// bill.title. A value that is neither an object nor a string is stored as an empty text, which the
// check for real texts then reports.
void flatten(const Json &node, const QString &prefix, QMap<QString, QString> &texts) {
  for (const auto &[key, value] : node.items()) {
    const QString path = prefix + QString::fromStdString(key);
    if (value.is_object())
      flatten(value, path + ".", texts);
    else
      texts.insert(
          path, value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString());
  }
}

// A file that is missing, cannot be parsed or has no object at its root gives an empty map, so
// callers must treat an empty result as a failure.
QMap<QString, QString> flatTexts(const QString &code) {
  QFile file(QStringLiteral(":/translations/%1.json").arg(code));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  // The last argument turns exceptions off: broken JSON gives a discarded value, which fails the
  // is_object check.
  const Json root = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  QMap<QString, QString> texts;
  if (root.is_object()) flatten(root, QString(), texts);
  return texts;
}

// Returns a set, so translations may put placeholders in another order or repeat them, as plural
// branches often do.
QSet<QString> placeholdersOf(const QString &text) {
  // "{name}" and the argument of a plural message, "{name, plural, ...}".
  static const QRegularExpression placeholder(
      QStringLiteral("\\{([A-Za-z0-9_]+)(?:\\}|\\s*,\\s*plural\\s*,)"));
  QSet<QString> names;
  for (auto it = placeholder.globalMatch(text); it.hasNext();) names.insert(it.next().captured(1));
  return names;
}

TEST(TranslationFiles, EveryLanguageHasTheSameKeysWithRealTexts) {
  const QMap<QString, QString> reference = flatTexts(fallbackLanguage());
  // An empty reference would make the key comparison meaningless, so the test stops here.
  ASSERT_FALSE(reference.isEmpty());
  const QMap<QString, QString> english = flatTexts("en");
  for (const SupportedLanguage &language : supportedLanguages()) {
    const QMap<QString, QString> texts = flatTexts(language.code);
    // QMap returns its keys sorted, so the order of entries in the files does not matter.
    EXPECT_EQ(texts.keys(), reference.keys()) << language.code.toStdString();
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
      EXPECT_FALSE(it.value().trimmed().isEmpty())
          << language.code.toStdString() << " " << it.key().toStdString();
      EXPECT_EQ(placeholdersOf(it.value()), placeholdersOf(reference.value(it.key())))
          << language.code.toStdString() << " " << it.key().toStdString();
      // Texts of up to 8 characters may equal the English one, as short words can be the same in
      // two languages. From 9 characters on, equality counts as untranslated.
      if (language.code != "en" && it.value().size() > 8) {
        EXPECT_NE(it.value(), english.value(it.key()))
            << "left in English: " << language.code.toStdString() << " " << it.key().toStdString();
      }
    }
  }
}

TEST(TranslationFiles, CountTextsHaveEveryPluralFormOfTheirLanguage) {
  for (const SupportedLanguage &language : supportedLanguages()) {
    // The forms are checked both ways: each needed category must be written, and each written one
    // must be needed. English needs one and other, whereas Chinese needs other alone, so a one
    // branch there is reported.
    const QStringList needed = pluralCategories(language.code);
    const QMap<QString, QString> texts = flatTexts(language.code);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
      for (const QStringList &written : writtenPluralCategories(it.value())) {
        const std::string where = language.code.toStdString() + " " + it.key().toStdString();
        // Also catches a plural that cannot be read, since its list holds just the exclamation
        // mark.
        EXPECT_TRUE(written.contains("other")) << where << " has no \"other\"";
        for (const QString &category : needed)
          EXPECT_TRUE(written.contains(category))
              << where << " lacks the form \"" << category.toStdString() << '"';
        for (const QString &category : written)
          EXPECT_TRUE(needed.contains(category))
              << where << " has the form \"" << category.toStdString() << "\" it never uses";
      }
  }
}

TEST(TranslationFiles, EveryKeyTheCodeUsesHasAText) {
  const QMap<QString, QString> texts = flatTexts(fallbackLanguage());
  // Finds keys written as a literal inside TextKey(u"..."). Keys joined at run time do not match
  // it, which is why the list starts from composedKeys.
  static const QRegularExpression keyLiteral(QStringLiteral("TextKey\\(u\"([^\"]+)\"\\)"));
  QStringList used = composedKeys;
  // CTest names the checkout; it stays out of the binary so two clones compile it alike.
  const QString checkout = qEnvironmentVariable("ZELPO_SOURCE_DIR");
  ASSERT_FALSE(checkout.isEmpty()) << "set ZELPO_SOURCE_DIR to the checkout (CTest does)";
  QDirIterator files(checkout + QStringLiteral("/src"), {"*.cpp", "*.h"}, QDir::Files,
                     QDirIterator::Subdirectories);
  // Counts the files read: a wrong path yields no files and no error, and the test would then
  // check little more than composedKeys.
  int scanned = 0;
  while (files.hasNext()) {
    QFile file(files.next());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    ++scanned;
    const QString source = QString::fromUtf8(file.readAll());
    for (auto it = keyLiteral.globalMatch(source); it.hasNext();) used << it.next().captured(1);
  }
  ASSERT_GT(scanned, 0) << "no sources under " << checkout.toStdString();
  for (const QString &key : used)
    EXPECT_TRUE(texts.contains(key)) << "no text for " << key.toStdString();
}

}  // namespace
