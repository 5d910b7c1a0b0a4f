#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <optional>

// filename or filename*, "=", an optional UTF-8'' and optional quotes around the name.
const QRegularExpression &fileNamePattern();

// The file name a download's "content-disposition" value gives: the first name of the
// pattern, percent-decoded as UTF-8, without any folder part; "download" when there is no
// value, no name, or only an empty name or dots. Throws std::invalid_argument for a
// malformed escape and for a value that holds several headers (Qt joins repeated ones with
// commas).
QString contentDispositionFileName(const std::optional<QByteArray> &value);
