#pragma once

#include "models/json.h"
#include "models/ordered_map.h"

#include <QString>

// A product's or category's name and description in one language.
struct ItemTranslation {
  QString name;
  QString description;

  // Neither a name nor a description once blanks are trimmed.
  bool isEmpty() const { return name.trimmed().isEmpty() && description.trimmed().isEmpty(); }
  bool operator==(const ItemTranslation &) const = default;
};

using ItemTranslations = OrderedMap<ItemTranslation>;

// Language code → translation from the server's "translations" object: anything but an object
// is empty, entries that are not objects are skipped; a name or description of another type
// than text fails with ModelReadError.
ItemTranslations parseItemTranslations(const Json *value);

// `existing` without its English entry, then `english` under "en" unless it is empty.
ItemTranslations withEnglishTranslation(const ItemTranslations &existing,
                                        const ItemTranslation &english);

// The request body of translations: trimmed texts, empty ones left out, languages with
// neither left out.
Json translationsBody(const ItemTranslations &translations);
