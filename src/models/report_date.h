#pragma once

#include "date_time.h"
#include "json.h"

#include <QDate>

#include <optional>

// A report day from any JSON value, never failing: a text of at least ten characters whose
// characters 1-4, 6-7 and 9-10 read as year, month and day; the separators and anything after
// the tenth character are not looked at. Gives local midnight of that day, a month or day out
// of range rolling over into the following ones; none for anything else.
std::optional<DateTime> parseReportDate(const Json *value);
std::optional<DateTime> parseReportDate(const Json &value);
// The same day as a calendar date, read without the cost of a local time.
std::optional<QDate> parseReportDay(const Json *value);
