#pragma once

#include "models/json.h"
#include "models/model_read_error.h"

#include <QList>

// The records of an answer's "items" list in the order received; an absent list is empty.
template <class Record>
QList<Record> readItems(const Json &answer) {
  QList<Record> records;
  const auto items = answer.find("items");
  if (items == answer.end() || items->is_null()) return records;
  if (!items->is_array()) throw ModelReadError("items is not a list");
  records.reserve(static_cast<qsizetype>(items->size()));
  for (const Json &item : *items) records.push_back(Record::fromJson(item));
  return records;
}
