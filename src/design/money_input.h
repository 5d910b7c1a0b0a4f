#pragma once

#include <QStringView>

#include <optional>

// Money typed by the user, read exactly on the text: an optional leading minus, digits and at
// most one "," or "." with any number of decimals, rounded to the minor unit half away from
// zero ("1,005" is 101). Floating point would get halves wrong ("1,005" × 100 is 100.49…),
// so the text is never turned into a double.

// Minor units of a well-formed amount, or none ("1e3", "inf", "1.2.3", "+5" are none).
std::optional<qint64> readMoneyText(QStringView text);

// Minor units of the text; 0 when it does not read as an amount. Serves the bill,
// receivables and settings inputs.
qint64 parseMoneyInput(QStringView text);

// Minor units of a price: none unless the amount reads and is not negative.
std::optional<qint64> parseMoneyText(QStringView text);

// The price input's text of an amount: two decimals after ",", no grouping, no currency.
QString formatMoneyInput(qint64 minor);
