#pragma once

#include <QString>

// Hands a provisioning link to the authenticator app that registered for "otpauth"; any
// other scheme (a web page, a file, a command) is refused, since the link comes from outside.
// False when refused or nothing opened it.
bool openOtpauthLink(const QString &link);
