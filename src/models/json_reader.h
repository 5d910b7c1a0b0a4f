#pragma once

#include "date_time.h"
#include "json.h"
#include "model_read_error.h"

#include <QList>
#include <QString>

#include <optional>
#include <string_view>

// Reads the fields of one record from one JSON object, by the model's one table of rules:
// required values fail when absent, null or of another type; defaulted and optional values
// take their default or none when absent or null and fail on another type; integers are JSON
// numbers with the fraction dropped toward zero. Every failure throws ModelReadError naming
// the record and the key. Keys the record does not ask for are never looked at.
class JsonReader {
 public:
  // Fails unless the value is a JSON object.
  JsonReader(const Json &object, std::string_view record);

  // The value under the key, or nullptr when it is absent or null.
  const Json *find(std::string_view key) const;

  QString text(std::string_view key) const;
  QString text(std::string_view key, const QString &fallback) const;
  std::optional<QString> optionalText(std::string_view key) const;
  // An optional text that is none when empty as well.
  std::optional<QString> nonEmptyText(std::string_view key) const;

  qint64 integer(std::string_view key) const;
  qint64 integer(std::string_view key, qint64 fallback) const;
  std::optional<qint64> optionalInteger(std::string_view key) const;
  // Only a number written without decimal point or exponent; absent or null give none.
  std::optional<qint64> wholeNumber(std::string_view key) const;

  bool flag(std::string_view key, bool fallback) const;
  std::optional<bool> optionalFlag(std::string_view key) const;

  // Strict ISO-8601.
  DateTime dateTime(std::string_view key) const;

  // Absent or null give an empty list; every element must be a text.
  QList<QString> textList(std::string_view key) const;

  // An array or an object, or nullptr when absent or null; another type fails.
  const Json *array(std::string_view key) const;
  const Json *object(std::string_view key) const;

  template <class Record>
  Record record(std::string_view key) const {
    const Json *value = find(key);
    if (!value || !value->is_object()) fail(key, "must be an object");
    return Record::fromJson(*value);
  }

  template <class Record>
  std::optional<Record> optionalRecord(std::string_view key) const {
    const Json *value = object(key);
    if (!value) return std::nullopt;
    return Record::fromJson(*value);
  }

  // Absent or null give an empty list; every element must be an object.
  template <class Record>
  QList<Record> recordList(std::string_view key) const {
    QList<Record> records;
    const Json *values = array(key);
    if (!values) return records;
    records.reserve(qsizetype(values->size()));
    for (const Json &element : *values) {
      if (!element.is_object()) fail(key, "must hold only objects");
      records.append(Record::fromJson(element));
    }
    return records;
  }

  [[noreturn]] void fail(std::string_view key, std::string_view problem) const;

  // Conversions of one JSON value, shared with readers that walk nested values themselves.
  static QString toText(const Json &value);
  // Nullopt when the value is not a number, or is a number outside the 64-bit range.
  static std::optional<qint64> toInteger(const Json &value);

 private:
  const Json &m_object;
  std::string_view m_record;
};
