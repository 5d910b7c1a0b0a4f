#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <string_view>

// An enumeration of the model specialises EnumInfo with its printed name and the names of its
// values in declaration order:
//   template <> struct EnumInfo<Role> {
//     static constexpr std::string_view name = "Role";
//     static constexpr std::array<std::string_view, 5> values{"owner", ...};
//   };
// Printing, hashing and reading by name then come for free.
template <class E>
struct EnumInfo;

template <class E>
concept ModelEnum = std::is_enum_v<E> && requires {
  { EnumInfo<E>::name } -> std::convertible_to<std::string_view>;
  EnumInfo<E>::values;
};

// The value's own name ("owner"), as it travels on the wire for most enumerations.
template <ModelEnum E>
QString enumValueName(E value) {
  const auto index = static_cast<std::size_t>(value);
  const auto &values = EnumInfo<E>::values;
  if (index >= values.size()) return QString();
  return QString::fromLatin1(values[index].data(), qsizetype(values[index].size()));
}

// "Role.owner".
template <ModelEnum E>
QString toString(E value) {
  const std::string_view name = EnumInfo<E>::name;
  return QString::fromLatin1(name.data(), qsizetype(name.size())) + QLatin1Char('.') +
         enumValueName(value);
}

// The first value whose name equals the text exactly, else the fallback.
template <ModelEnum E>
E enumFromName(QStringView text, E fallback) {
  const auto &values = EnumInfo<E>::values;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (text == QLatin1StringView(values[i].data(), qsizetype(values[i].size()))) {
      return static_cast<E>(i);
    }
  }
  return fallback;
}
