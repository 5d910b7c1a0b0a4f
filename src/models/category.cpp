/*
 * Builds a Category from JSON, collecting its translated names into a map that is lenient about
 * missing entries but strict about a name's type.
 */
#include "category.h"

#include "json_reader.h"

namespace {

// Language code to name, for entries that are objects with a non-empty text "name".
OrderedMap<QString> readTranslations(const JsonReader &read) {
  OrderedMap<QString> names;
  const Json *translations = read.find("translations");
  // A missing block or one that is not an object gives an empty map, not an error.
  if (!translations || !translations->is_object()) return names;
  for (const auto &[language, entry] : translations->items()) {
    if (!entry.is_object()) continue;
    const auto name = entry.find("name");
    if (name == entry.end() || name->is_null()) continue;
    // A name such as 5 is reported as a failure, while an absent, null or empty one is just
    // skipped, so {"en": {"name": "Soup"}, "de": {"name": ""}} yields only en.
    if (!name->is_string()) read.fail("translations", "must hold names as texts");
    QString text = JsonReader::toText(*name);
    if (!text.isEmpty()) names.insert(QString::fromStdString(language), std::move(text));
  }
  return names;
}

}  // namespace

Category Category::fromJson(const Json &json) {
  const JsonReader read(json, "Category");
  return Category(Fields{
      read.text("id"),
      read.text("name"),
      read.text("icon", QString()),
      read.integer("sort", 0),
      read.nonEmptyText("image_url"),
      read.flag("is_active", true),
      readTranslations(read),
  });
}
