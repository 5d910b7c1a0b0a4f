#pragma once

#include "features/activity/audit_entry.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class Translations;

struct ActivityDay {
  QDate day;  // local calendar day
  QList<AuditEntry> entries;
};

// Entries by local day, in list order; days in the order each first occurs.
QList<ActivityDay> groupActivityByDay(const QList<AuditEntry> &items);
// "Today", "Yesterday" (the previous calendar day, also across a clock change) or the day in
// full ("yMMMMEEEEd").
QString auditDayTitle(const QDate &day, const QDateTime &now, const Translations &translations);
