#pragma once

#include <QByteArray>
#include <QString>

// Method and path patterns of test control: "*" as method takes any; in paths "*" takes any
// text within one segment and "**" any text at all. Paths are below "/v1" ("/auth/login").
bool methodMatches(const QByteArray &pattern, const QByteArray &method);
bool pathMatches(const QString &pattern, const QString &apiPath);
// "/v1/auth/login" → "/auth/login"; other paths unchanged.
QString apiPathOf(const QString &fullPath);
