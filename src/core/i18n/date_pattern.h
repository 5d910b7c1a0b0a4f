#pragma once

#include "models/date_time.h"

#include <QString>
#include <QStringView>

// The instant in local time, written as the locale writes the pattern skeleton ("yMMMd",
// "Hm", "yMMMMEEEEd"): the fields of the skeleton in the locale's order and words.
QString formatDatePattern(const DateTime &at, QStringView skeleton, const QString &localeTag);
