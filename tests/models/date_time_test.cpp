/*
 * Fixes the behaviour of DateTime and its date parsers. A DateTime is an instant in microseconds
 * plus a mark for UTC or local time, and both take part in equality. The table drives the strict
 * parser, DateTime::parseIso; later cases cover conversion, printing and hashing. The last case
 * covers tryParseDate and parseOptionalDate, which give none for whatever they cannot read.
 */
#include "models/date_time.h"
#include "model_json.h"
#include "models/print_to.h"
#include "printers.h"

#include <gtest/gtest.h>

namespace {

struct IsoCase {
  const char *text;
  std::optional<DateTime> expected;
};

void PrintTo(const IsoCase &c, std::ostream *os) {
  *os << '"' << c.text << '"';
}

class IsoReading : public ::testing::TestWithParam<IsoCase> {};

TEST_P(IsoReading, ReadsStrictIso8601) {
  EXPECT_EQ(DateTime::parseIso(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// An offset is taken off to reach UTC: 12:30:15+03:00 is 09:30:15Z, and 23:00-02 lands at 01:00
// the next day. Without Z or an offset the result is local. Fractions are kept to six digits, so
// .25 is 250000 microseconds and .123456789 is cut to 123456. Dates out of range are refused, not
// rolled over as parseReportDate does: February 29 of 2023, month 13 and hour 24 all give none.
INSTANTIATE_TEST_SUITE_P(
    Table, IsoReading,
    ::testing::Values(
        IsoCase{"2024-05-01T12:30:15Z", DateTime::utc(2024, 5, 1, 12, 30, 15)},
        IsoCase{"2024-05-01 12:30:15.25Z", DateTime::utc(2024, 5, 1, 12, 30, 15, 250'000)},
        IsoCase{"2024-05-01T12:30:15.123456789Z", DateTime::utc(2024, 5, 1, 12, 30, 15, 123'456)},
        IsoCase{"2024-05-01T12:30Z", DateTime::utc(2024, 5, 1, 12, 30)},
        IsoCase{"2024-05-01T12:30:15+03:00", DateTime::utc(2024, 5, 1, 9, 30, 15)},
        IsoCase{"2024-05-01T01:00:00+0300", DateTime::utc(2024, 4, 30, 22)},
        IsoCase{"2024-05-01T23:00:00-02", DateTime::utc(2024, 5, 2, 1)},
        IsoCase{"2024-05-01T12:30:15", DateTime::local(2024, 5, 1, 12, 30, 15)},
        IsoCase{"2024-05-01", DateTime::local(2024, 5, 1)},
        IsoCase{"2024-02-29T00:00:00Z", DateTime::utc(2024, 2, 29)},
        IsoCase{"2023-02-29T00:00:00Z", std::nullopt}, IsoCase{"2024-13-01", std::nullopt},
        IsoCase{"2024-05-01T24:00:00Z", std::nullopt}, IsoCase{"2024-5-1", std::nullopt},
        IsoCase{"24-05-01", std::nullopt}, IsoCase{"2024-05-01T", std::nullopt},
        IsoCase{"2024-05-01T12:30:15Zjunk", std::nullopt},
        IsoCase{"2024-05-01T12:30:15.Z", std::nullopt}, IsoCase{"yesterday", std::nullopt},
        IsoCase{"", std::nullopt}));

TEST(DateTimeValue, UtcAndLocalOfTheSameInstantAreUnequal) {
  const DateTime utc = *DateTime::parseIso(u"2024-05-01T12:00:00Z");
  const DateTime local = utc.toLocal();
  EXPECT_EQ(utc.microsecondsSinceEpoch(), local.microsecondsSinceEpoch());
  // Converting keeps the instant but changes the mark, and that alone makes the values unequal.
  EXPECT_NE(utc, local);
  EXPECT_EQ(local.toUtc(), utc);
}

TEST(DateTimeValue, KeepsMicroseconds) {
  EXPECT_NE(DateTime::utc(2024, 5, 1, 0, 0, 0, 1), DateTime::utc(2024, 5, 1));
  EXPECT_EQ(DateTime::utc(1970, 1, 1, 0, 0, 0, 1).microsecondsSinceEpoch(), 1);
  // One microsecond before the epoch is -1, so instants before 1970 count downwards from zero.
  EXPECT_EQ(DateTime::utc(1969, 12, 31, 23, 59, 59, 999'999).microsecondsSinceEpoch(), -1);
}

TEST(DateTimeValue, PrintsMillisecondsAndMicrosecondsOnlyWhenSet) {
  EXPECT_EQ(DateTime::utc(2024, 5, 1, 9, 5, 3).toString(), u"2024-05-01 09:05:03.000Z");
  EXPECT_EQ(DateTime::utc(2024, 5, 1, 9, 5, 3, 120'000).toString(), u"2024-05-01 09:05:03.120Z");
  // 120045 microseconds are 120 milliseconds and 45 microseconds, printed as .120045. When the
  // last part is zero, as above, just the three millisecond digits appear.
  EXPECT_EQ(DateTime::utc(2024, 5, 1, 9, 5, 3, 120'045).toString(), u"2024-05-01 09:05:03.120045Z");
  EXPECT_EQ(DateTime::local(2024, 5, 1, 9, 5, 3).toString(), u"2024-05-01 09:05:03.000");
  // Division that truncates toward zero would split -1 into second 0 and a negative fraction; the
  // split has to round down to 23:59:59 and 999999.
  EXPECT_EQ(DateTime::utc(1969, 12, 31, 23, 59, 59, 999'999).toString(),
            u"1969-12-31 23:59:59.999999Z");
}

TEST(DateTimeValue, EqualValuesHashEqual) {
  EXPECT_EQ(qHash(*DateTime::parseIso(u"2024-05-01T12:00:00+02:00")),
            qHash(*DateTime::parseIso(u"2024-05-01T10:00:00Z")));
}

TEST(LenientDates, MalformedTextsAndOtherValuesGiveNone) {
  EXPECT_EQ(tryParseDate(u"not a date"), std::nullopt);
  EXPECT_EQ(tryParseDate(u"2024-05-01T10:00:00Z"), DateTime::utc(2024, 5, 1, 10));
  EXPECT_EQ(parseOptionalDate(parseJson(R"("2024-05-01T10:00:00Z")")),
            DateTime::utc(2024, 5, 1, 10));
  // Values that are not text give none here instead of ModelReadError, and 0 is not taken for the
  // epoch.
  for (const char *json : {R"("")", R"("soon")", "null", "0", "true", "[]", "{}"}) {
    EXPECT_EQ(parseOptionalDate(parseJson(json)), std::nullopt) << json;
  }
  EXPECT_EQ(parseOptionalDate(nullptr), std::nullopt);
}

}  // namespace
