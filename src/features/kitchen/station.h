#pragma once

#include "models/model_enum.h"

#include <QStringView>

// The preparation station of a kitchen line; travels as the value's name.
enum class Station { kitchen, bar, none };

template <>
struct EnumInfo<Station> {
  static constexpr std::string_view name = "Station";
  static constexpr std::array<std::string_view, 3> values{"kitchen", "bar", "none"};
};

// The station of that exact name, else kitchen.
Station parseStation(QStringView text);
