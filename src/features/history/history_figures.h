#pragma once

#include "features/history/history_entry.h"
#include "features/history/history_repository.h"
#include "models/ordered_map.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <chrono>
#include <optional>
#include <utility>

class Translations;

// What the shown bills add up to: voided bills only count.
struct HistoryTotals {
  qint64 revenue = 0;
  int closedCount = 0;
  int voidCount = 0;
  OrderedMap<qint64> byMethod;           // in the order methods first appear
  std::optional<qint64> averageMinutes;  // none without any known duration
};

using HistoryDayGroups = QList<std::pair<QDate, QList<HistoryEntry>>>;

// Closing minus opening; none while the closing time is unknown.
std::optional<std::chrono::microseconds> billDuration(const HistoryEntry &entry);
// Every payment, reversals included, summed per method in the order of first appearance.
OrderedMap<qint64> paymentsByMethod(const HistoryEntry &entry);
// Grouped by the local day of closing (of opening when the closing time is unknown); days
// in the order they first appear.
HistoryDayGroups groupHistoryByDay(const QList<HistoryEntry> &entries);
// The same groups as the entries' places in `entries`.
QList<std::pair<QDate, QList<int>>> groupHistoryIndexesByDay(const QList<HistoryEntry> &entries);
HistoryTotals historyTotals(const QList<HistoryEntry> &entries);
// The distinct waiters of the bill's lines in order; the one who opened it when none.
QStringList waiterIdsOf(const HistoryEntry &entry);
// The names of the ids, unknown ones left out, joined with ", ".
QString staffNamesText(const QStringList &ids, const StaffNames &names);

// "12 min" below an hour, else "1 h 05"; seconds are dropped.
QString durationText(const Translations &translations, std::chrono::microseconds duration);
// The instant in local time as the locale writes the skeleton's fields ("Hm", "yMMMd").
QString historyDateText(const DateTime &at, QStringView skeleton, const QString &localeTag);
// One "MMMd" date, or two joined by " – " when the days differ.
QString customRangeLabel(const QString &localeTag, QDate from, QDate to);
