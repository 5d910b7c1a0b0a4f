/*
 * Declares the printers GoogleTest picks by overload for Qt and JSON values. A test file must
 * include it before its assertions use these types, or the default printing applies there.
 */
#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <nlohmann/json.hpp>

#include <ostream>

// GoogleTest prints these through PrintTo, so failures show values, not bytes.
void PrintTo(const QString &value, std::ostream *os);
void PrintTo(const QByteArray &value, std::ostream *os);
void PrintTo(const QStringList &value, std::ostream *os);
void PrintTo(const QUrl &value, std::ostream *os);
void PrintTo(const QVariant &value, std::ostream *os);
void PrintTo(const QSize &value, std::ostream *os);
void PrintTo(const QRect &value, std::ostream *os);

namespace nlohmann {
// These sit in the library's own namespace because argument-dependent lookup searches there for
// its types.
void PrintTo(const ordered_json &value, std::ostream *os);
void PrintTo(const json &value, std::ostream *os);
}  // namespace nlohmann
