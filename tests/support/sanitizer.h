#pragma once

// Whether this build runs under AddressSanitizer. It holds freed blocks back in its quarantine,
// pads every allocation and slows every access, so figures of resident memory and wall time
// measure the sanitizer there, not the code.
constexpr bool underAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}
