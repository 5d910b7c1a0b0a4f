#pragma once

#include "model_enum.h"

#include <QStringView>

// Where a kitchen line stands; travels as the value's name.
enum class PrepStatus { queued, preparing, ready, served };

template <>
struct EnumInfo<PrepStatus> {
  static constexpr std::string_view name = "PrepStatus";
  static constexpr std::array<std::string_view, 4> values{"queued", "preparing", "ready", "served"};
};

// The status of that exact name, else queued.
PrepStatus parsePrepStatus(QStringView text);
