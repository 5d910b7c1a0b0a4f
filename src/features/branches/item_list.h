#pragma once

#include "models/json.h"
#include "models/model_read_error.h"

#include <QList>

// itemsOf: the objects of a list answer's "items" in the order received. An absent or null
// list is empty; a list that is not one, or an element that is not an object, fails the read.
inline QList<Json> itemsOf(const Json &answer) {
  QList<Json> objects;
  if (!answer.is_object()) return objects;
  const auto items = answer.find("items");
  if (items == answer.end() || items->is_null()) return objects;
  if (!items->is_array()) throw ModelReadError("items is not a list");
  objects.reserve(static_cast<qsizetype>(items->size()));
  for (const Json &item : *items) {
    if (!item.is_object()) throw ModelReadError("an element of items is not an object");
    objects.push_back(item);
  }
  return objects;
}

// The records of an answer's "items" list in the order received.
template <class Record>
QList<Record> readItems(const Json &answer) {
  QList<Record> records;
  const QList<Json> objects = itemsOf(answer);
  records.reserve(objects.size());
  for (const Json &item : objects) records.push_back(Record::fromJson(item));
  return records;
}
