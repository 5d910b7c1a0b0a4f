#pragma once

#include <QString>

// A file name from outside (the server, a typed table name) made safe to create in a
// folder: never a path, no characters that Windows or Linux forbid, no device name, at most
// 200 bytes. Never empty.
QString safeFileName(const QString &name);

// "name (n).ext": the n-th alternative when `name` is taken.
QString numberedFileName(const QString &name, int n);
