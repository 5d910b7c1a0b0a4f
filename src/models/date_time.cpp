/*
 * Turns calendar fields and ISO-8601 text into a count of microseconds since the Unix epoch, and
 * turns that count back into wall-clock text. parseIso reads text through an IsoScanner, checks
 * the ranges and hands the fields to utc or local. Both go through fromFields, which carries
 * overflowing fields into the date before the zone is applied. Splitting a count uses floor
 * division, so instants before 1970 still get a fraction that is not negative.
 */
#include "date_time.h"

#include <QDate>
#include <QHash>
#include <QTime>
#include <QTimeZone>

#include <cstdlib>

namespace {

constexpr qint64 kMicrosPerSecond = 1'000'000;
constexpr qint64 kMicrosPerDay = 86'400 * kMicrosPerSecond;
constexpr qint64 kJulianDayOfEpoch = 2'440'588;

// C++ division truncates toward zero; subtracting 1 when there is a remainder and the signs differ
// rounds down instead, so floorDiv(-1, 1000) is 0 - 1 = -1.
qint64 floorDiv(qint64 a, qint64 b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
// For a positive b the result lies in 0..b-1 even when a is negative: floorMod(-1, 1000) is -1 +
// 1000 = 999.
qint64 floorMod(qint64 a, qint64 b) {
  return a - floorDiv(a, b) * b;
}

// The model counts years astronomically (year 0 is 1 BC); QDate has no year 0.
int toQtYear(int year) {
  return year <= 0 ? year - 1 : year;
}
int fromQtYear(int year) {
  return year < 0 ? year + 1 : year;
}

// The date of year/month/day with month and day rolling over, as the wire's report days need.
QDate rolledDate(int year, int month, int day) {
  // Counting months from zero lets one floor division carry both ways: month 13 of 2024 gives
  // 24300, so January 2025, and month 0 gives 24287, so December 2023. Days are added from the
  // 1st, so day 0 is the last day of the month before.
  const qint64 months = qint64(year) * 12 + (month - 1);
  const int normalYear = int(floorDiv(months, 12));
  const int normalMonth = int(floorMod(months, 12)) + 1;
  return QDate(toQtYear(normalYear), normalMonth, 1).addDays(day - 1);
}

qint64 wallToMicros(QDate date, qint64 microsOfDay, bool isUtc) {
  // Subtracting the epoch's Julian day makes 1970-01-01 day 0 and earlier dates negative.
  const qint64 dayStart = (date.toJulianDay() - kJulianDayOfEpoch) * kMicrosPerDay;
  if (isUtc) return dayStart + microsOfDay;
  // Local: let Qt find the zone offset at the whole second, then add the fraction back.
  const qint64 seconds = floorDiv(microsOfDay, kMicrosPerSecond);
  const qint64 fraction = floorMod(microsOfDay, kMicrosPerSecond);
  const QDateTime local(date.addDays(seconds / 86'400), QTime(0, 0).addSecs(int(seconds % 86'400)),
                        Qt::LocalTime);
  return local.toMSecsSinceEpoch() * 1000 + fraction;
}

DateTime fromFields(bool isUtc, int year, int month, int day, int hour, int minute, int second,
                    int microsecond) {
  // Widened to 64 bits before multiplying, so large fields do not overflow an int. The sum may be
  // negative or exceed a day: 01:00 with 120 minutes taken off is -1 hour, which becomes 23:00 on
  // the day before.
  const qint64 micros =
      ((qint64(hour) * 60 + minute) * 60 + second) * kMicrosPerSecond + microsecond;
  const QDate date = rolledDate(year, month, day).addDays(floorDiv(micros, kMicrosPerDay));
  return DateTime::fromMicrosecondsSinceEpoch(
      wallToMicros(date, floorMod(micros, kMicrosPerDay), isUtc), isUtc);
}

// A cursor over the text for the strict grammar.
class IsoScanner {
 public:
  // Keeps only a view, so the text must outlive the scanner.
  explicit IsoScanner(QStringView text) : m_text(text) {}

  bool atEnd() const { return m_pos >= m_text.size(); }
  bool peek(char c) const { return !atEnd() && m_text[m_pos] == QLatin1Char(c); }
  bool take(char c) {
    if (!peek(c)) return false;
    ++m_pos;
    return true;
  }
  // On failure *out is untouched but the cursor may have moved, so a caller must give up rather
  // than try another form.
  bool digits(int count, int *out) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
      if (atEnd() || !isDigit(m_text[m_pos])) return false;
      value = value * 10 + (m_text[m_pos++].unicode() - '0');
    }
    *out = value;
    return true;
  }
  // Up to six digits count; further digits are read and dropped.
  bool fraction(int *micros) {
    if (atEnd() || !isDigit(m_text[m_pos])) return false;
    int value = 0;
    int count = 0;
    while (!atEnd() && isDigit(m_text[m_pos])) {
      if (count < 6) value = value * 10 + (m_text[m_pos].unicode() - '0');
      ++count;
      ++m_pos;
    }
    // Pads a short fraction to microseconds: "5" becomes 500000, while "1234567" has already been
    // cut to 123456.
    for (; count < 6; ++count) value *= 10;
    *micros = value;
    return true;
  }

 private:
  // Compares with ASCII digits because QChar::isDigit also accepts digits of other scripts.
  static bool isDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

  QStringView m_text;
  qsizetype m_pos = 0;
};

}  // namespace

DateTime DateTime::fromMicrosecondsSinceEpoch(qint64 microseconds, bool isUtc) {
  return DateTime(microseconds, isUtc);
}

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second,
                       int microsecond) {
  return fromFields(true, year, month, day, hour, minute, second, microsecond);
}

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second,
                         int microsecond) {
  return fromFields(false, year, month, day, hour, minute, second, microsecond);
}

std::optional<DateTime> DateTime::parseIso(QStringView text) {
  IsoScanner scan(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, micros = 0;
  if (!scan.digits(4, &year) || !scan.take('-') || !scan.digits(2, &month) || !scan.take('-') ||
      !scan.digits(2, &day)) {
    return std::nullopt;
  }
  // Must be refused here, because utc and local would roll 2023-02-29 over to 1 March instead of
  // failing.
  if (month < 1 || month > 12 || day < 1 || day > QDate(toQtYear(year), month, 1).daysInMonth()) {
    return std::nullopt;
  }
  // Kept apart from offsetMinutes, since Z and +00:00 also leave the offset at 0 yet mean UTC, not
  // local time.
  bool hasOffset = false;
  int offsetMinutes = 0;
  if (!scan.atEnd()) {
    if (!scan.take('T') && !scan.take(' ')) return std::nullopt;
    if (!scan.digits(2, &hour) || !scan.take(':') || !scan.digits(2, &minute)) {
      return std::nullopt;
    }
    if (scan.take(':')) {
      if (!scan.digits(2, &second)) return std::nullopt;
      if ((scan.take('.') || scan.take(',')) && !scan.fraction(&micros)) return std::nullopt;
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    if (scan.take('Z')) {
      hasOffset = true;
    } else if (scan.peek('+') || scan.peek('-')) {
      // The sign covers hours and minutes alike: -05:30 gives -(5 * 60 + 30) = -330.
      const int sign = scan.take('-') ? -1 : (scan.take('+'), 1);
      int offsetHours = 0, offsetMins = 0;
      if (!scan.digits(2, &offsetHours)) return std::nullopt;
      if (!scan.atEnd()) {
        scan.take(':');
        if (!scan.digits(2, &offsetMins)) return std::nullopt;
      }
      if (offsetHours > 23 || offsetMins > 59) return std::nullopt;
      hasOffset = true;
      offsetMinutes = sign * (offsetHours * 60 + offsetMins);
    }
    // Anything left over, even a trailing space, makes the whole text malformed.
    if (!scan.atEnd()) return std::nullopt;
  }
  // A bare date becomes local midnight. With an offset, 12:30+02:00 passes minute 30 - 120 = -90,
  // which fromFields carries back to 10:30 UTC.
  if (!hasOffset) return local(year, month, day, hour, minute, second, micros);
  // The offset moves the wall time to UTC.
  return utc(year, month, day, hour, minute - offsetMinutes, second, micros);
}

QDateTime DateTime::toQDateTime() const {
  // Rounds down, so -1 microsecond becomes -1 millisecond rather than 0.
  return QDateTime::fromMSecsSinceEpoch(floorDiv(m_microseconds, 1000),
                                        m_isUtc ? QTimeZone::utc() : QTimeZone::systemTimeZone());
}

QString DateTime::toString() const {
  const qint64 seconds = floorDiv(m_microseconds, kMicrosPerSecond);
  // Always 0..999999, so one microsecond before the epoch prints as 23:59:59.999999 of the day
  // before.
  const qint64 fraction = floorMod(m_microseconds, kMicrosPerSecond);
  const QDateTime wall = m_isUtc ? QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)
                                 : QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
  const QDate date = wall.date();
  const QTime time = wall.time();
  const int year = fromQtYear(date.year());
  QString text;
  text.reserve(32);
  if (year < 0) text += QLatin1Char('-');
  text += QStringLiteral("%1-%2-%3 %4:%5:%6.%7")
              .arg(std::abs(year), 4, 10, QLatin1Char('0'))
              .arg(date.month(), 2, 10, QLatin1Char('0'))
              .arg(date.day(), 2, 10, QLatin1Char('0'))
              .arg(time.hour(), 2, 10, QLatin1Char('0'))
              .arg(time.minute(), 2, 10, QLatin1Char('0'))
              .arg(time.second(), 2, 10, QLatin1Char('0'))
              .arg(fraction / 1000, 3, 10, QLatin1Char('0'));
  // A fraction of 123456 prints as .123456, while 120000 stops at .120.
  if (fraction % 1000 != 0)
    text += QStringLiteral("%1").arg(fraction % 1000, 3, 10, QLatin1Char('0'));
  if (m_isUtc) text += QLatin1Char('Z');
  return text;
}

size_t qHash(const DateTime &value, size_t seed) noexcept {
  // Hashes the same two values that equality compares, so equal values hash alike.
  return qHashMulti(seed, value.microsecondsSinceEpoch(), value.isUtc());
}

std::optional<DateTime> tryParseDate(QStringView text) {
  return DateTime::parseIso(text);
}

std::optional<DateTime> parseOptionalDate(const Json *value) {
  // The type is checked first because get_ref throws when the value is not a string.
  if (!value || !value->is_string()) return std::nullopt;
  const std::string &text = value->get_ref<const std::string &>();
  if (text.empty()) return std::nullopt;
  return tryParseDate(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

std::optional<DateTime> parseOptionalDate(const Json &value) {
  return parseOptionalDate(&value);
}
