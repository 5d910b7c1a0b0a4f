#pragma once

#include <QString>

// What a report row shows in place of a name the server left out: an em dash.
inline QString missingName() {
  return QStringLiteral("\u2014");
}
