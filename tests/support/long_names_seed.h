#pragma once

#include <QString>

class DevServer;

namespace screen_check {

// The development server's seed with long texts: a 90-character product ("p-espresso"), a
// 40-character table ("t-h1") and a 41-character category ("c-coffee"). Pass it as
// DevServerOptions::seedPath, or apply its names to a server a fixture already started.
QString longNamesSeedPath();
// Gives the tables, categories and products of a running server the names the long-names
// seed has for them (ids unchanged), before a screen loads them; the bills it already keeps
// take them too.
void applyLongNames(DevServer &server);
// The 200-character note of that seed (type it where a screen takes a note).
QString longNote();

}  // namespace screen_check
