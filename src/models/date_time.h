#pragma once

#include "json.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

// An instant with microseconds and a mark saying whether it is held in UTC or in local time.
// QDateTime keeps only milliseconds and calls a UTC and a local instant equal; the model needs
// both distinctions, so equality here is instant and mark.
class DateTime {
 public:
  // The Unix epoch, held in UTC.
  DateTime() = default;

  static DateTime fromMicrosecondsSinceEpoch(qint64 microseconds, bool isUtc);
  // Wall-clock fields; out-of-range fields roll over into the next larger unit.
  static DateTime utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                      int microsecond = 0);
  static DateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int microsecond = 0);

  // Strict ISO-8601 reading: YYYY-MM-DD, optionally T or a space and HH:MM[:SS[.fraction]],
  // optionally Z or an offset (+HH, +HHMM, +HH:MM). With Z or an offset the instant is held
  // in UTC, else as local time. Gives none for anything malformed.
  static std::optional<DateTime> parseIso(QStringView text);

  qint64 microsecondsSinceEpoch() const { return m_microseconds; }
  bool isUtc() const { return m_isUtc; }
  DateTime toUtc() const { return fromMicrosecondsSinceEpoch(m_microseconds, true); }
  DateTime toLocal() const { return fromMicrosecondsSinceEpoch(m_microseconds, false); }
  // For Qt's formatting and arithmetic; drops the microseconds below the millisecond.
  QDateTime toQDateTime() const;

  // "2024-05-01 12:30:00.000Z"; microseconds only when they are not zero, Z only in UTC.
  QString toString() const;

  friend bool operator==(const DateTime &, const DateTime &) = default;

 private:
  DateTime(qint64 microseconds, bool isUtc) : m_microseconds(microseconds), m_isUtc(isUtc) {}

  qint64 m_microseconds = 0;
  bool m_isUtc = true;
};

size_t qHash(const DateTime &value, size_t seed = 0) noexcept;
inline QString toString(const DateTime &value) {
  return value.toString();
}

// The lenient reading: the strict grammar, but a malformed text gives none.
std::optional<DateTime> tryParseDate(QStringView text);

// Any JSON value to a date-time or none, never failing: a non-empty text read leniently;
// an empty text, null, a missing value (nullptr) or another type gives none.
std::optional<DateTime> parseOptionalDate(const Json *value);
std::optional<DateTime> parseOptionalDate(const Json &value);
