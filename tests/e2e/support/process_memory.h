#pragma once

#include <QtGlobal>

// The resident memory of this process in KiB, from the kernel's own count; -1 where the
// kernel does not say.
qint64 residentKiB();

// AddressSanitizer holds freed blocks back in its quarantine and pads every allocation, so
// under it the resident size grows with the work done, not with what is kept.
constexpr bool residentSizeIsInflated() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}
