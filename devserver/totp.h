#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Time-based one-time codes: HMAC-SHA1, 30 s steps, 6 digits by default.
namespace totp {

// The secret of a base32 text ("JBSWY3DPEHPK3PXP"); none when the text is not base32.
std::optional<QByteArray> decodeBase32(const QString &text);
// The base32 text of a secret, upper case without padding, as authenticator apps take it.
QString encodeBase32(const QByteArray &secret);

QString code(const QByteArray &secret, qint64 unixSeconds, int digits = 6, int stepSeconds = 30);

// The 30-second step whose code the candidate is: the current one or one either side, for
// clock drift; none when it is none of them.
std::optional<qint64> matchingStep(const QByteArray &secret, const QString &candidate,
                                   qint64 unixSeconds);

// Accepts the code of the current step or of one step either side, for clock drift.
bool verify(const QByteArray &secret, const QString &candidate, qint64 unixSeconds);

}  // namespace totp
