#pragma once

#include <QString>

// Up to two upper-case letters for an avatar: the first character of each of the first two
// words of the name; an empty name gives an empty text.
QString userInitials(const QString &name);
