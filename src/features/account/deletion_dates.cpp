#include "features/account/deletion_dates.h"

namespace {
constexpr int kCompanyDeletionDays = 30;
}  // namespace

DateTime deletionDueDate(const QDateTime &now) {
  const QDateTime local = now.toLocalTime();
  const QDate day = local.date();
  // Day numbers past the month's end roll over.
  return DateTime::local(day.year(), day.month(), day.day() + kCompanyDeletionDays,
                         local.time().hour(), local.time().minute());
}
