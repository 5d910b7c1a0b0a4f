#pragma once

// Value semantics of the generated records, derived from one field list per record.
//
// A generated record keeps its fields in a public aggregate `Fields`, hands them out through
// const accessors and `data()`, and declares its printed name and its fields in order:
//
//   class Branch {
//    public:
//     struct Fields { QString id; std::optional<QString> address; };
//     static constexpr std::string_view recordName = "Branch";
//     static constexpr auto recordFields() {
//       return std::tuple{field("id", &Fields::id), field("address", &Fields::address)};
//     }
//     const Fields &data() const { return m_fields; }
//     ...
//   };
//
// From that alone come `==` (deep; sets and maps in any order), `qHash` and `std::hash`
// (equal records hash equal) and `toString` ("Branch(id: b1, address: null)").
//
// A variant of a closed family is a generated record whose recordName is the family's and the
// variant's name ("AuthState.restoring", printed "AuthState.restoring()"); the family itself is
// a std::variant of its variants, which gets `==`, `qHash` and `toString` here too. A field
// that must never be printed (a token) is declared with unprintedField(): it still counts for
// equality and hashing.

#include "date_time.h"
#include "model_enum.h"
#include "ordered_map.h"
#include "ordered_set.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <variant>

template <class Owner, class T>
struct RecordField {
  std::string_view name;
  T Owner::*member;
  bool printed;
};

template <class Owner, class T>
constexpr RecordField<Owner, T> field(std::string_view name, T Owner::*member) {
  return {name, member, true};
}

template <class Owner, class T>
constexpr RecordField<Owner, T> unprintedField(std::string_view name, T Owner::*member) {
  return {name, member, false};
}

template <class R>
concept GeneratedRecord = requires(const R &record) {
  { R::recordName } -> std::convertible_to<std::string_view>;
  R::recordFields();
  record.data();
};

namespace model_detail {

inline size_t mix(size_t seed, size_t value) {
  // The boost combine; any good mixer would do.
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

inline QLatin1StringView latin1(std::string_view text) {
  return QLatin1StringView(text.data(), qsizetype(text.size()));
}

// Hash of one field value, by the deep rules. Declared first so that every overload sees all
// the others, whatever the nesting.
inline size_t hashOf(const QString &value) {
  return qHash(value);
}
inline size_t hashOf(qint64 value) {
  return qHash(value);
}
inline size_t hashOf(bool value) {
  return qHash(value);
}
inline size_t hashOf(const DateTime &value) {
  return qHash(value);
}
template <ModelEnum E>
size_t hashOf(E value);
template <class T>
size_t hashOf(const std::optional<T> &value);
template <class T>
size_t hashOf(const QList<T> &values);
template <class T>
size_t hashOf(const OrderedSet<T> &values);
template <class V>
size_t hashOf(const OrderedMap<V> &values);
template <GeneratedRecord R>
size_t hashOf(const R &record);
template <GeneratedRecord... Rs>
size_t hashOf(const std::variant<Rs...> &value);

// Text form of one field value.
inline void appendText(QString &out, const QString &value) {
  out += value;
}
inline void appendText(QString &out, qint64 value) {
  out += QString::number(value);
}
inline void appendText(QString &out, bool value) {
  out += value ? QLatin1StringView("true") : QLatin1StringView("false");
}
inline void appendText(QString &out, const DateTime &value) {
  out += value.toString();
}
template <ModelEnum E>
void appendText(QString &out, E value);
template <class T>
void appendText(QString &out, const std::optional<T> &value);
template <class T>
void appendText(QString &out, const QList<T> &values);
template <class T>
void appendText(QString &out, const OrderedSet<T> &values);
template <class V>
void appendText(QString &out, const OrderedMap<V> &values);
template <GeneratedRecord R>
void appendText(QString &out, const R &record);
template <GeneratedRecord... Rs>
void appendText(QString &out, const std::variant<Rs...> &value);

template <ModelEnum E>
size_t hashOf(E value) {
  return qHash(static_cast<std::underlying_type_t<E>>(value));
}

template <class T>
size_t hashOf(const std::optional<T> &value) {
  return value ? mix(1, hashOf(*value)) : 0x5bd1e995U;
}

template <class T>
size_t hashOf(const QList<T> &values) {
  size_t seed = size_t(values.size());
  for (const T &value : values) seed = mix(seed, hashOf(value));
  return seed;
}

// Sets and maps sum their members' hashes, so the order of insertion cannot matter.
template <class T>
size_t hashOf(const OrderedSet<T> &values) {
  size_t sum = size_t(values.size());
  for (const T &value : values) sum += mix(0, hashOf(value));
  return sum;
}

template <class V>
size_t hashOf(const OrderedMap<V> &values) {
  size_t sum = size_t(values.size());
  for (const auto &entry : values) sum += mix(hashOf(entry.first), hashOf(entry.second));
  return sum;
}

template <GeneratedRecord R>
size_t hashOf(const R &record) {
  size_t seed = qHash(latin1(R::recordName));
  std::apply(
      [&](const auto &...fields) {
        ((seed = mix(seed, hashOf(record.data().*fields.member))), ...);
      },
      R::recordFields());
  return seed;
}

template <GeneratedRecord... Rs>
size_t hashOf(const std::variant<Rs...> &value) {
  return mix(value.index(), std::visit([](const auto &record) { return hashOf(record); }, value));
}

template <ModelEnum E>
void appendText(QString &out, E value) {
  out += toString(value);
}

template <class T>
void appendText(QString &out, const std::optional<T> &value) {
  if (value) {
    appendText(out, *value);
  } else {
    out += QLatin1StringView("null");
  }
}

template <class Range>
void appendJoined(QString &out, const Range &values, QLatin1Char open, QLatin1Char close) {
  out += open;
  bool first = true;
  for (const auto &value : values) {
    if (!first) out += QLatin1StringView(", ");
    first = false;
    appendText(out, value);
  }
  out += close;
}

template <class T>
void appendText(QString &out, const QList<T> &values) {
  appendJoined(out, values, QLatin1Char('['), QLatin1Char(']'));
}

template <class T>
void appendText(QString &out, const OrderedSet<T> &values) {
  appendJoined(out, values, QLatin1Char('{'), QLatin1Char('}'));
}

template <class V>
void appendText(QString &out, const OrderedMap<V> &values) {
  out += QLatin1Char('{');
  bool first = true;
  for (const auto &entry : values) {
    if (!first) out += QLatin1StringView(", ");
    first = false;
    out += entry.first;
    out += QLatin1StringView(": ");
    appendText(out, entry.second);
  }
  out += QLatin1Char('}');
}

template <GeneratedRecord R>
void appendText(QString &out, const R &record) {
  out += latin1(R::recordName);
  out += QLatin1Char('(');
  bool first = true;
  const auto appendField = [&](const auto &field) {
    if (!field.printed) return;
    if (!first) out += QLatin1StringView(", ");
    first = false;
    out += latin1(field.name);
    out += QLatin1StringView(": ");
    appendText(out, record.data().*field.member);
  };
  std::apply([&](const auto &...fields) { (appendField(fields), ...); }, R::recordFields());
  out += QLatin1Char(')');
}

template <GeneratedRecord... Rs>
void appendText(QString &out, const std::variant<Rs...> &value) {
  std::visit([&out](const auto &record) { appendText(out, record); }, value);
}

}  // namespace model_detail

// Deep equality over the fields in order; the same object is equal at once.
template <GeneratedRecord R>
bool operator==(const R &a, const R &b) {
  if (&a == &b) return true;
  return std::apply(
      [&](const auto &...fields) {
        return ((a.data().*fields.member == b.data().*fields.member) && ...);
      },
      R::recordFields());
}

template <GeneratedRecord R>
size_t qHash(const R &record, size_t seed = 0) {
  return model_detail::mix(seed, model_detail::hashOf(record));
}

template <GeneratedRecord... Rs>
size_t qHash(const std::variant<Rs...> &value, size_t seed = 0) {
  return model_detail::mix(seed, model_detail::hashOf(value));
}

template <GeneratedRecord R>
QString toString(const R &record) {
  QString out;
  model_detail::appendText(out, record);
  return out;
}

template <GeneratedRecord... Rs>
QString toString(const std::variant<Rs...> &value) {
  QString out;
  model_detail::appendText(out, value);
  return out;
}

template <GeneratedRecord R>
struct std::hash<R> {
  size_t operator()(const R &record) const { return model_detail::hashOf(record); }
};
