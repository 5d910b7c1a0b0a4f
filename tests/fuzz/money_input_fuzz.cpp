// Money typed by the user: any text reads as an amount or as none, never wrapping around, and
// every amount read comes back from its own input text.
#include "design/money_input.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  const std::optional<qint64> amount = readMoneyText(text);
  const qint64 input = parseMoneyInput(text);
  const std::optional<qint64> price = parseMoneyText(text);
  if (amount.value_or(0) != input) __builtin_trap();
  if (price && (!amount || *price != *amount || *price < 0)) __builtin_trap();
  if (amount && readMoneyText(formatMoneyInput(*amount)) != amount) __builtin_trap();
  return 0;
}
