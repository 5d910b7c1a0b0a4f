/*
 * Turns the first ten characters of a JSON text into a day, either as local midnight or as a plain
 * calendar date. Both forms share dayFields(), which cuts out three numbers without checking their
 * ranges, so an odd month or day is settled only when the date is built. A text that cannot be cut
 * up this way gives an empty optional.
 */
#include "report_date.h"

#include <QString>

namespace {

// An optional sign and decimal digits, nothing else.
std::optional<int> decimal(QStringView text) {
  qsizetype pos = 0;
  bool negative = false;
  if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
    negative = text[0] == u'-';
    pos = 1;
  }
  // An empty slice or a sign alone is no number.
  if (pos >= text.size()) return std::nullopt;
  int value = 0;
  for (; pos < text.size(); ++pos) {
    const char16_t c = text[pos].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    // Cannot overflow, as the callers pass slices of at most four characters, 9999 at the largest.
    value = value * 10 + (c - u'0');
  }
  return negative ? -value : value;
}

struct DayFields {
  int year;
  int month;
  int day;
};

std::optional<DayFields> dayFields(const Json *value) {
  if (!value || !value->is_string()) return std::nullopt;
  const std::string &bytes = value->get_ref<const std::string &>();
  const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  // Counts UTF-16 units after decoding, not bytes, and guarantees that the three slices below have
  // their full width.
  if (text.size() < 10) return std::nullopt;
  const QStringView view(text);
  const std::optional<int> year = decimal(view.mid(0, 4));
  const std::optional<int> month = decimal(view.mid(5, 2));
  const std::optional<int> day = decimal(view.mid(8, 2));
  if (!year || !month || !day) return std::nullopt;
  return DayFields{*year, *month, *day};
}

}  // namespace

std::optional<DateTime> parseReportDate(const Json *value) {
  const std::optional<DayFields> fields = dayFields(value);
  if (!fields) return std::nullopt;
  return DateTime::local(fields->year, fields->month, fields->day);
}

// "2024-02-30" becomes 1 January plus one month plus 29 days, which is 1 March 2024.
std::optional<QDate> parseReportDay(const Json *value) {
  const std::optional<DayFields> fields = dayFields(value);
  if (!fields) return std::nullopt;
  // The same rolling over as parseReportDate, without a time zone.
  const QDate day = QDate(fields->year, 1, 1).addMonths(fields->month - 1).addDays(fields->day - 1);
  if (!day.isValid()) return std::nullopt;  // QDate has no year 0
  return day;
}

std::optional<DateTime> parseReportDate(const Json &value) {
  return parseReportDate(&value);
}
