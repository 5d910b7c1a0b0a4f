#pragma once

#include "model_enum.h"

#include <QStringView>

enum class BillStatus { open, closed, voided };

template <>
struct EnumInfo<BillStatus> {
  static constexpr std::string_view name = "BillStatus";
  static constexpr std::array<std::string_view, 3> values{"open", "closed", "voided"};
};

// The wire says "void" for a voided bill; an unknown status is an open bill.
BillStatus parseBillStatus(QStringView text);
