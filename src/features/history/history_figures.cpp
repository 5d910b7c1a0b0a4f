/*
 * Derives the figures and texts of the history from its entries, without keeping any state. The
 * day grouping works on indexes first, and the variant with whole entries is built from it. The
 * totals take the payments per method and the duration of each bill that is not voided. The other
 * functions turn ids, durations and dates into text for display.
 */
#include "features/history/history_figures.h"

#include "core/i18n/skeleton_date_format.h"
#include "core/i18n/translations.h"

#include <QSet>

namespace {
QDate localDayOf(const DateTime &at) {
  return at.toLocal().toQDateTime().date();
}
}  // namespace

std::optional<std::chrono::microseconds> billDuration(const HistoryEntry &entry) {
  if (!entry.closedAt()) return std::nullopt;
  // The difference is negative when the closing lies before the opening; callers that sum
  // durations must check for that.
  return std::chrono::microseconds(entry.closedAt()->microsecondsSinceEpoch() -
                                   entry.bill().openedAt().microsecondsSinceEpoch());
}

OrderedMap<qint64> paymentsByMethod(const HistoryEntry &entry) {
  OrderedMap<qint64> sums;
  for (const Payment &payment : entry.bill().payments())
    sums.insert(payment.method(), sums.value(payment.method(), 0) + payment.amount());
  return sums;
}

QList<std::pair<QDate, QList<int>>> groupHistoryIndexesByDay(const QList<HistoryEntry> &entries) {
  QList<std::pair<QDate, QList<int>>> groups;
  for (int i = 0; i < entries.size(); ++i) {
    const HistoryEntry &entry = entries[i];
    const QDate day = localDayOf(entry.closedAt().value_or(entry.bill().openedAt()));
    // Newest first, a bill's day is nearly always the last one begun.
    auto it = !groups.isEmpty() && groups.last().first == day
                  ? groups.end() - 1
                  : std::find_if(groups.begin(), groups.end(),
                                 [&](const auto &group) { return group.first == day; });
    // A day that comes back after another one joins its earlier group, so each day has one group
    // even when the entries are out of order.
    if (it == groups.end())
      groups.append({day, {i}});
    else
      it->second.append(i);
  }
  return groups;
}

HistoryDayGroups groupHistoryByDay(const QList<HistoryEntry> &entries) {
  HistoryDayGroups groups;
  for (const auto &[day, indexes] : groupHistoryIndexesByDay(entries)) {
    QList<HistoryEntry> dayEntries;
    dayEntries.reserve(indexes.size());
    // The entries are copied, so the groups do not depend on the list passed in.
    for (int i : indexes) dayEntries.append(entries[i]);
    groups.append({day, std::move(dayEntries)});
  }
  return groups;
}

HistoryTotals historyTotals(const QList<HistoryEntry> &entries) {
  HistoryTotals totals;
  qint64 minuteSum = 0;
  // Counts the bills whose duration enters the average, which can be fewer than closedCount, and
  // is its divisor.
  qint64 durations = 0;
  for (const HistoryEntry &entry : entries) {
    if (entry.bill().status() == BillStatus::voided) {
      ++totals.voidCount;
      continue;
    }
    totals.revenue += entry.bill().total();
    ++totals.closedCount;
    for (const auto &[method, amount] : paymentsByMethod(entry))
      totals.byMethod.insert(method, totals.byMethod.value(method, 0) + amount);
    // A bill without a closing time, or closed before it was opened, still counts as revenue but
    // stays out of the average.
    if (const auto duration = billDuration(entry); duration && duration->count() >= 0) {
      // Seconds are cut per bill before summing: two bills of 10 min 50 s add 20 minutes, not 21.
      minuteSum += std::chrono::duration_cast<std::chrono::minutes>(*duration).count();
      ++durations;
    }
  }
  // Halves round up: 10 and 21 minutes average 16.
  if (durations > 0) totals.averageMinutes = (2 * minuteSum + durations) / (2 * durations);
  return totals;
}

QStringList waiterIdsOf(const HistoryEntry &entry) {
  QStringList ids;
  for (const BillItem &item : entry.bill().items())
    if (!item.waiterId().isEmpty() && !ids.contains(item.waiterId())) ids << item.waiterId();
  // The result thus has at least one id, even if the opener's is empty.
  if (ids.isEmpty()) ids << entry.openedBy();
  return ids;
}

QString staffNamesText(const QStringList &ids, const StaffNames &names) {
  QStringList shown;
  for (const QString &id : ids) {
    const QString name = names.value(id);
    if (!name.isEmpty()) shown << name;
  }
  return shown.join(QStringLiteral(", "));
}

QString durationText(const Translations &translations, std::chrono::microseconds duration) {
  const qint64 minutes = std::chrono::duration_cast<std::chrono::minutes>(duration).count();
  if (minutes < 60)
    return translations.text(TextKey(u"history.minutes"), {{"n", QString::number(minutes)}});
  // Exactly 60 minutes comes here as h 1 and m 00: 60 / 60 is 1, and the remainder 0 is padded to
  // two digits.
  return translations.text(TextKey(u"history.hours_minutes"),
                           {{"h", QString::number(minutes / 60)},
                            {"m", QStringLiteral("%1").arg(minutes % 60, 2, 10, QChar(u'0'))}});
}

QString historyDateText(const DateTime &at, QStringView skeleton, const QString &localeTag) {
  return formatSkeleton(at.toLocal().toQDateTime(), skeleton, localeTag);
}

QString customRangeLabel(const QString &localeTag, QDate from, QDate to) {
  const auto text = [&](QDate day) {
    // Noon stands for the day, so the date holds through the conversion to local time even where a
    // clock change skips midnight.
    return historyDateText(DateTime::local(day.year(), day.month(), day.day(), 12), u"MMMd",
                           localeTag);
  };
  if (from == to) return text(from);
  return text(from) + QStringLiteral(" – ") + text(to);
}
