/*
 * Looks up keys in one JSON object and converts their values to Qt and model types, throwing
 * ModelReadError when a value breaks the rules. Each typed read starts at find, which treats null
 * as absent; the optional readers then check the type, and the defaulted ones add a fallback on
 * top. Failures go through fail, apart from the constructor's own check, which has no key to name.
 */
#include "json_reader.h"

#include <cmath>
#include <limits>
#include <string>

// Stores a reference to the object and a view of the record name, so both must outlive the reader.
JsonReader::JsonReader(const Json &object, std::string_view record)
    : m_object(object), m_record(record) {
  if (!object.is_object()) {
    throw ModelReadError(std::string(record) + ": expected a JSON object");
  }
}

const Json *JsonReader::find(std::string_view key) const {
  const auto it = m_object.find(key);
  if (it == m_object.end() || it->is_null()) return nullptr;
  // Points into the caller's JSON and stays valid only while that value is unchanged.
  return &*it;
}

// Builds messages such as: HourStat: "hour" must be a number. It never returns, so callers may use
// the value they checked straight afterwards.
void JsonReader::fail(std::string_view key, std::string_view problem) const {
  std::string message;
  message.reserve(m_record.size() + key.size() + problem.size() + 8);
  message.append(m_record).append(": \"").append(key).append("\" ").append(problem);
  throw ModelReadError(message);
}

QString JsonReader::toText(const Json &value) {
  const std::string &text = value.get_ref<const std::string &>();
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Signed, unsigned and floating numbers are stored differently, so each needs its own range check
// before the conversion to qint64.
std::optional<qint64> JsonReader::toInteger(const Json &value) {
  switch (value.type()) {
    case Json::value_t::number_integer:
      return value.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
      const auto number = value.get<std::uint64_t>();
      if (number > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
      return qint64(number);
    }
    case Json::value_t::number_float: {
      const double number = value.get<double>();
      // 2^63 is exact as a double; anything at or beyond it does not fit.
      constexpr double limit = 9223372036854775808.0;
      // The lower bound itself is allowed because -2^63 fits in a qint64. The test must precede
      // the cast, which is undefined for values that do not fit.
      if (!std::isfinite(number) || number >= limit || number < -limit) {
        return std::nullopt;
      }
      // Drops the fraction toward zero: 4.9 gives 4 and -4.9 gives -4.
      return qint64(std::trunc(number));
    }
    default:
      return std::nullopt;
  }
}

QString JsonReader::text(std::string_view key) const {
  const Json *value = find(key);
  if (!value || !value->is_string()) fail(key, "must be a text");
  return toText(*value);
}

QString JsonReader::text(std::string_view key, const QString &fallback) const {
  // The fallback replaces only an absent or null value; an empty text is kept as it is.
  return optionalText(key).value_or(fallback);
}

std::optional<QString> JsonReader::optionalText(std::string_view key) const {
  const Json *value = find(key);
  if (!value) return std::nullopt;
  if (!value->is_string()) fail(key, "must be a text");
  return toText(*value);
}

std::optional<QString> JsonReader::nonEmptyText(std::string_view key) const {
  std::optional<QString> value = optionalText(key);
  if (value && value->isEmpty()) return std::nullopt;
  return value;
}

qint64 JsonReader::integer(std::string_view key) const {
  const std::optional<qint64> number = optionalInteger(key);
  // Reached without a number only when the key is absent or null, since optionalInteger has
  // already thrown for other problems.
  if (!number) fail(key, "must be a number");
  return *number;
}

qint64 JsonReader::integer(std::string_view key, qint64 fallback) const {
  return optionalInteger(key).value_or(fallback);
}

std::optional<qint64> JsonReader::optionalInteger(std::string_view key) const {
  const Json *value = find(key);
  if (!value) return std::nullopt;
  if (!value->is_number()) fail(key, "must be a number");
  const std::optional<qint64> number = toInteger(*value);
  if (!number) fail(key, "is out of range");
  return number;
}

std::optional<qint64> JsonReader::wholeNumber(std::string_view key) const {
  const Json *value = find(key);
  if (!value) return std::nullopt;
  // Tests how the number is stored, so 4 passes but 4.0 fails, whereas optionalInteger accepts
  // both.
  if (!value->is_number_integer()) fail(key, "must be a whole number");
  const std::optional<qint64> number = toInteger(*value);
  if (!number) fail(key, "is out of range");
  return number;
}

bool JsonReader::flag(std::string_view key, bool fallback) const {
  return optionalFlag(key).value_or(fallback);
}

std::optional<bool> JsonReader::optionalFlag(std::string_view key) const {
  const Json *value = find(key);
  if (!value) return std::nullopt;
  // Numbers are not converted, so 0 and 1 fail as well.
  if (!value->is_boolean()) fail(key, "must be true or false");
  return value->get<bool>();
}

DateTime JsonReader::dateTime(std::string_view key) const {
  // text already throws when the key is absent, null or not a string, so only a malformed date
  // reaches the check below.
  const std::optional<DateTime> value = DateTime::parseIso(text(key));
  if (!value) fail(key, "must be an ISO-8601 date-time");
  return *value;
}

QList<QString> JsonReader::textList(std::string_view key) const {
  QList<QString> texts;
  const Json *values = array(key);
  if (!values) return texts;
  texts.reserve(qsizetype(values->size()));
  for (const Json &element : *values) {
    // One wrong element, null included, fails the whole list instead of being skipped.
    if (!element.is_string()) fail(key, "must hold only texts");
    texts.append(toText(element));
  }
  return texts;
}

const Json *JsonReader::array(std::string_view key) const {
  const Json *value = find(key);
  // Absent and null pass through as nullptr, which callers must test for.
  if (value && !value->is_array()) fail(key, "must be an array");
  return value;
}

const Json *JsonReader::object(std::string_view key) const {
  const Json *value = find(key);
  if (value && !value->is_object()) fail(key, "must be an object");
  return value;
}
