#pragma once

#include "core/state/notifier.h"
#include "models/date_time.h"

#include <QDate>
#include <QDateTime>

#include <functional>
#include <optional>

enum class HistoryPeriod { all, today, yesterday, last7, last30, custom };

// The chosen period; from and to count only for custom.
struct HistoryFilter {
  HistoryPeriod period = HistoryPeriod::all;
  std::optional<QDate> from;
  std::optional<QDate> to;
  friend bool operator==(const HistoryFilter &, const HistoryFilter &) = default;
};

// Local days, from inclusive and to exclusive; both none is the whole history.
struct HistoryRange {
  std::optional<DateTime> from;
  std::optional<DateTime> to;
  bool isWhole() const { return !from && !to; }
  friend bool operator==(const HistoryRange &, const HistoryRange &) = default;
};

// The local midnights the filter stands for on the day of `now`. Days are shifted by their
// number, never by 24-hour spans, so a bound stays midnight across a clock change.
HistoryRange historyRange(const HistoryFilter &filter, const QDateTime &now);

// historyFilterProvider: the period of the history, kept for the run and never stored.
class HistoryFilterNotifier : public ValueNotifier<HistoryFilter> {
 public:
  void setPeriod(HistoryPeriod period) { setValue({period, std::nullopt, std::nullopt}); }
  void setCustom(QDate from, std::optional<QDate> to) {
    setValue({HistoryPeriod::custom, from, to});
  }
};

// historyClockProvider: the local "now" the history computes its periods from.
class HistoryClock {
 public:
  QDateTime now() const { return m_now ? m_now() : QDateTime::currentDateTime(); }
  void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

 private:
  std::function<QDateTime()> m_now;
};
