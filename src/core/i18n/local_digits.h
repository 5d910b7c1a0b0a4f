#pragma once

#include <QString>

// Figures written with the digits ICU's number formats use for the language ("ar": ١٢,
// "fa": ۱۲, "en": 12), so numbers a widget writes itself match the amounts beside them.
QString localNumber(qint64 value, const QString &language);
// `text` with its ASCII digits in the language's digits; every other character kept.
QString localDigits(const QString &text, const QString &language);
