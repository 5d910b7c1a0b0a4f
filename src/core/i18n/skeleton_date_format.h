#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

// A local date or time written the way the locale writes the fields of an ICU skeleton
// ("yMMMd", "MMMd", "E", "j", "Hm"), through the pattern generator of that locale. Formats are
// kept per locale and skeleton, so charts may call it for every label of every paint.
QString formatSkeleton(const QDateTime &at, QStringView skeleton, const QString &localeTag);
