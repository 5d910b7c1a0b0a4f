#pragma once

#include "models/model_enum.h"

// The connection state of the realtime channel; printed "RealtimeStatus.connected".
enum class RealtimeStatus { offline, connecting, connected };

template <>
struct EnumInfo<RealtimeStatus> {
  static constexpr std::string_view name = "RealtimeStatus";
  static constexpr std::array<std::string_view, 3> values{"offline", "connecting", "connected"};
};
