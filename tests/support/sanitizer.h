#pragma once

// The sanitizers' runtime defines this; a build without them leaves the weak reference null.
extern "C" void __asan_init() __attribute__((weak));

// Whether this process runs under AddressSanitizer. It holds freed blocks back in its
// quarantine, pads every allocation and slows every access, so figures of resident memory and
// wall time measure the sanitizer there, not the code. Asked of the running process, not of
// the compiler: the tests' own code may be built without instrumentation in a sanitized binary.
inline bool underAddressSanitizer() { return __asan_init != nullptr; }
