#pragma once

#include "model_enum.h"

#include <QStringView>

// A user's role; travels as the value's name.
enum class Role { owner, manager, waiter, kitchen, custom };

template <>
struct EnumInfo<Role> {
  static constexpr std::string_view name = "Role";
  static constexpr std::array<std::string_view, 5> values{"owner", "manager", "waiter", "kitchen",
                                                          "custom"};
};

// The role of that exact name; anything else, the empty text included, is a waiter.
Role parseRole(QStringView text);
