#pragma once

#include "models/date_time.h"

#include <QString>

// A day with the full month name ("March 2, 2025"), in local time and the given locale.
QString formatLongDate(const DateTime &at, const QString &localeTag);
