#pragma once

#include "models/date_time.h"

#include <QString>

// A day as the locale writes it with year, abbreviated month and day ("Mar 5, 2026"), in
// local time.
QString formatReceivableDate(const DateTime &at, const QString &localeTag);
