#pragma once

#include <QUrl>

// The build's API endpoint followed by "/v1": the base of every REST call, of the realtime
// address and of the update feed.
QUrl apiBaseUrl();
