#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

// "5 Mar 2025" or "1 Mar 2025 – 7 Mar 2025": a period's first day, and its last after an en
// dash when they differ, in the skeleton's format for the language.
QString reportPeriodLabel(const QString &localeTag, const QDate &start, const QDate &end,
                          QStringView skeleton);
// One day in the skeleton's format for the language.
QString reportDayLabel(const QString &localeTag, const QDate &day, QStringView skeleton);
