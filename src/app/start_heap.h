#pragma once

#include <cstddef>
#include <future>

// What the UI thread allocates on its way to the first frame, with room to spare.
inline constexpr std::size_t kStartHeapBytes = 4 * 1024 * 1024;

// Grows the allocator's main heap by `bytes` now and has a worker bring the new pages in, so
// the UI thread's first allocations land on memory that is already there: a page brought in
// by a fault costs several times what the same page costs in one pass. Does nothing where the
// allocator is not glibc's. The future is ready once the pages are in.
std::shared_future<void> prepareStartHeap(std::size_t bytes = kStartHeapBytes);
