#pragma once

#include <QIODevice>

#include <functional>

struct TransportAnswer;

// Where a download's body goes as it arrives, so a large file never sits in memory whole.
struct DownloadTarget {
  // Called once, when a successful answer's headers are in (the answer's body is empty):
  // the device its bytes are written to, or null to stop the download. What it raises ends
  // the download and is raised again to the caller.
  std::function<QIODevice *(const TransportAnswer &head)> open;
  // Asked as the bytes come; false stops a running download. Empty: always wanted.
  std::function<bool()> wanted;
};
