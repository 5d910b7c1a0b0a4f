#pragma once

#include <QStringView>

#include <optional>

// Money typed by the user, read exactly on the text: an optional leading minus, digits, at
// most one "," or "." and at most two decimals. Floating point would get halves wrong
// ("1,005" × 100), so the text is never turned into a double.

// Minor units of a well-formed amount, or none ("1e3", "inf", "1.2.3", "12.345" are none).
std::optional<qint64> readMoneyText(QStringView text);

// Minor units of the text; 0 when it does not read as an amount. Serves the bill,
// receivables and settings inputs.
qint64 parseMoneyInput(QStringView text);

// Minor units of a price typed in the menu: digits with one "," or "." and any number of
// decimals, rounded to the nearest minor unit with halves away from zero on the written
// digits ("0,285" gives 29); none when empty, negative or not a plain amount.
std::optional<qint64> parseMoneyText(QStringView text);

// The price input's text of an amount: two decimals after ",", no grouping, no currency.
QString formatMoneyInput(qint64 minor);
