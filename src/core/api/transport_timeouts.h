#pragma once

#include <chrono>

// The three limits of one transport; zero turns a limit off.
struct TransportTimeouts {
  std::chrono::milliseconds connect{8000};
  std::chrono::milliseconds send{15000};
  std::chrono::milliseconds receive{15000};
};
