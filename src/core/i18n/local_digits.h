#pragma once

#include <QString>

// Counts written by ICU's number format of the language: its digits ("ar": ١٢,
// "fa": ۱۲, "en": 12) and grouping ("en": 1,234), so numbers a widget writes itself match the
// amounts beside them.
QString localNumber(qint64 value, const QString &language);
// `text` with its ASCII digits in the language's digits; every other character kept.
QString localDigits(const QString &text, const QString &language);
// What a user typed in any language's digits (١٢, ۱۲) as ASCII digits, the Arabic decimal
// separator as a point; every other character kept. Numbers are read from this.
QString latinDigits(const QString &text);
// What separates two parts of a line ("07:03 · 4 min"): a middle dot, except where the
// language's zero is itself a dot (Arabic "٠"), which would read as one run of dots; there the
// language's comma.
QString inlineSeparator(const QString &language);
