/*
 * Turns the server's texts per language into ItemTranslations and back into a request body.
 * Reading keeps texts as they were sent; blanks are trimmed only when translationsBody writes
 * them. withEnglishTranslation builds a new map and leaves its input untouched.
 */
#include "features/menu/item_translation.h"

#include "models/model_read_error.h"

namespace {

// A missing key and an explicit null both read as an empty text; a number, say, throws and so ends
// the whole parse, not just this language.
QString translationText(const Json &entry, const char *key) {
  const auto found = entry.find(key);
  if (found == entry.end() || found->is_null()) return {};
  if (!found->is_string())
    throw ModelReadError(std::string("translations: ") + key + " must be a text");
  return QString::fromStdString(found->get<std::string>());
}

}  // namespace

ItemTranslations parseItemTranslations(const Json *value) {
  ItemTranslations translations;
  if (!value || !value->is_object()) return translations;
  for (const auto &[language, entry] : value->items()) {
    if (!entry.is_object()) continue;
    translations.insert(
        QString::fromStdString(language),
        ItemTranslation{translationText(entry, "name"), translationText(entry, "description")});
  }
  return translations;
}

ItemTranslations withEnglishTranslation(const ItemTranslations &existing,
                                        const ItemTranslation &english) {
  ItemTranslations result;
  const QString en = QStringLiteral("en");
  for (const auto &[language, translation] : existing)
    if (language != en) result.insert(language, translation);
  if (!english.isEmpty()) result.insert(en, english);
  return result;
}

Json translationsBody(const ItemTranslations &translations) {
  // Starts as an object, so no languages at all give {} and not null. A name " Tea " with a blank
  // description gives {"name":"Tea"} under its language.
  Json body = Json::object();
  for (const auto &[language, translation] : translations) {
    const QString name = translation.name.trimmed();
    const QString description = translation.description.trimmed();
    if (name.isEmpty() && description.isEmpty()) continue;
    Json entry = Json::object();
    if (!name.isEmpty()) entry["name"] = name.toStdString();
    if (!description.isEmpty()) entry["description"] = description.toStdString();
    body[language.toStdString()] = std::move(entry);
  }
  return body;
}
