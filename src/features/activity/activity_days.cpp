/*
 * Groups activity entries under their local calendar day and words the heading of such a day.
 */
#include "features/activity/activity_days.h"

#include "core/i18n/skeleton_date_format.h"
#include "core/i18n/translations.h"

#include <QTime>

#include <algorithm>

QList<ActivityDay> groupActivityByDay(const QList<AuditEntry> &items) {
  QList<ActivityDay> days;
  for (const AuditEntry &entry : items) {
    // Converted before the date is taken: at UTC+2 an entry from 23:30 UTC belongs to the next
    // day.
    const QDate day = entry.createdAt().toLocal().toQDateTime().date();
    auto it = std::find_if(days.begin(), days.end(),
                           [&](const ActivityDay &group) { return group.day == day; });
    // Entries from the 5th, 4th and 5th give two groups, the first with two entries.
    if (it == days.end()) {
      days.append({day, {}});
      // Appending may move the list's storage, so the iterator is taken again.
      it = days.end() - 1;
    }
    it->entries.append(entry);
  }
  return days;
}

QString auditDayTitle(const QDate &day, const QDateTime &now, const Translations &translations) {
  const QDate today = now.toLocalTime().date();
  if (day == today) return translations.text(TextKey(u"activity.today"));
  if (day == today.addDays(-1)) return translations.text(TextKey(u"activity.yesterday"));
  // Noon: a day that starts with a clock change still has it.
  return formatSkeleton(QDateTime(day, QTime(12, 0)), u"yMMMMEEEEd", translations.locale());
}
