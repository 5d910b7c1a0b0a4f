/*
 * Checks the one-time code functions against fixed times and one shared secret, so the results
 * never depend on the clock. Codes are compared with published vectors, then fed back into verify
 * at shifted times, and the base32 decoder is checked on its own.
 */
#include "totp.h"

#include <gtest/gtest.h>

namespace {

TEST(Totp, MatchesTheSha1VectorsOfRfc6238) {
  const QByteArray secret = "12345678901234567890";
  const std::vector<std::pair<qint64, const char *>> vectors = {
      {59, "94287082"},         {1111111109, "07081804"}, {1111111111, "14050471"},
      {1234567890, "89005924"}, {2000000000, "69279037"}, {20000000000, "65353130"},
  };
  for (const auto &[time, expected] : vectors) {
    EXPECT_EQ(totp::code(secret, time, 8).toStdString(), expected) << time;
    // Both lengths reduce the same number by a power of ten, so the 6-digit code is the tail of
    // the 8-digit one: 94287082 becomes 287082.
    EXPECT_EQ(totp::code(secret, time).toStdString(), std::string(expected).substr(2)) << time;
  }
}

TEST(Totp, AcceptsOneStepOfDriftAndNothingFurther) {
  const QByteArray secret = "12345678901234567890";
  // One second into step 37037037, so 30 seconds either way lands in a neighbouring step and 90
  // seconds back lands three steps away.
  const qint64 now = 1111111111;
  EXPECT_TRUE(totp::verify(secret, totp::code(secret, now), now));
  EXPECT_TRUE(totp::verify(secret, QStringLiteral(" %1 ").arg(totp::code(secret, now)), now));
  EXPECT_TRUE(totp::verify(secret, totp::code(secret, now - 30), now));
  EXPECT_TRUE(totp::verify(secret, totp::code(secret, now + 30), now));
  EXPECT_FALSE(totp::verify(secret, totp::code(secret, now - 90), now));
  // An empty candidate fails the length check before any code is computed.
  EXPECT_FALSE(totp::verify(secret, QString(), now));
}

TEST(Totp, DecodesBase32Secrets) {
  EXPECT_EQ(totp::decodeBase32(QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ")),
            QByteArray("12345678901234567890"));
  EXPECT_EQ(totp::decodeBase32(QStringLiteral("jbswy3dpehpk3pxp")),
            totp::decodeBase32(QStringLiteral("JBSWY3DPEHPK3PXP")));
  // The space is skipped by the decoder; the exclamation mark is what makes it refuse the text.
  EXPECT_FALSE(totp::decodeBase32(QStringLiteral("not base32!")));
}

}  // namespace
