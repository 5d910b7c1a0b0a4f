#pragma once

#include "models/json.h"
#include "models/model_enum.h"
#include "models/table_info.h"

#include <chrono>

// How a table stands on the floor.
enum class TableState { free, occupied, attention };

template <>
struct EnumInfo<TableState> {
  static constexpr std::string_view name = "TableState";
  static constexpr std::array<std::string_view, 3> values{"free", "occupied", "attention"};
};

// Free without an open bill; attention once the bill has been open `attentionAfter` or more.
TableState tableStateOf(const TableInfo &table, const DateTime &now,
                        std::chrono::microseconds attentionAfter);

// attentionAfterProvider: "attention_minutes" of the remote "floor" settings, 45 minutes when
// it is no number or outside 5 to 600.
std::chrono::minutes attentionAfterOf(const Json &floorSettings);
