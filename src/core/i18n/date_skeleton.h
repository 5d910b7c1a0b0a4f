#pragma once

#include <QString>
#include <QStringView>

// An instant (milliseconds since the epoch) in local time, written by the locale's best
// pattern for a skeleton such as "yMMMd", "Hm" or "yMMMMEEEEd". Falls back to ISO text when
// the locale gives no pattern.
QString formatDateSkeleton(qint64 msecsSinceEpoch, QStringView skeleton, const QString &localeTag);
